// The repair question on the text screen: set the bad settings lines to 0, or end the program.
#include "settings/repair_dialog.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/system.h"

namespace {

// Waits for A or N in either case. An extended key is one key: its scan code is read away
// with it, so F7 (0, 65) does not pass for an A.
unsigned char ReadAnswer() {
    for (;;) {
        unsigned char key = ReadKey();
        if (key == 0) {
            (void)ReadKey();
            continue;
        }
        key = UpCase(key);
        if (key == 'A' || key == 'N') return key;
    }
}

const char* RepairedLine(const std::string& line) {
    return line == "1" ? "1" : "0";
}

}  // namespace

void RepairSettingsDialog() {
    RestoreCrtMode();
    LogStep("Osetrovani spatneho INI souboru", logStepCounter);
    ConWriteLn("Soubor INI obsahuje nespravne zadane polozky");
    ConWriteLn();
    ConWrite("Opravit polozku[y] na 0?   A/N");

    if (ReadAnswer() == 'N') {
        ClrScr();
        ConWriteLn();
        ConWriteLn("Program prerusen chybou na zadost uzivatele");
        LogStep("Osetreni bylo zruseno", logStepCounter);
        CloseRunLog();
        Halt(1);  // the text screen stays
    }

    // A good line keeps its digit, a bad one becomes 0.
    const char* sounds = RepairedLine(iniLine1);
    const char* music = RepairedLine(iniLine2);
    LogStep("Probiha osetrovani INI souboru", logStepCounter);
    IOCheck(Close(settingsFile));  // give up the reading before the file is made anew
    IOCheck(Rewrite(settingsFile));
    IOCheck(WriteLn(settingsFile, sounds));
    IOCheck(WriteLn(settingsFile, music));
    SetGraphMode(GetGraphMode());
    LogStep("Navrat zpet do normalniho chodu", logStepCounter);
    int buttons = 0;
    MouseReset(buttons);
    MouseShow(true);
}
