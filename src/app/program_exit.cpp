// The normal end of the program, its farewell lines, and the end that a break asks for.
#include "app/globals.h"
#include "app/program.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "settings/settings_file.h"

void QuitProgram(const std::string& message) {
    LogStep(message, logStepCounter);
    CloseRunLog();
    ShowFarewell();
    Halt(0);
}

void ShowFarewell() {
    TextColor(9);
    ConWriteLn();
    ConWriteLn("Dekuji za spusteni programu");
    TextColor(140);  // light red, blinking
    ConWriteLn("Kvelinada?");
    TextColor(7);  // stays set for the shell
}

// A closed window or a signal ends the program as the menu's quick quit does, minus its sweep.
void EndOnBreak() {
    if (graphicsActive) {
        LogStep("Vypnuti grafiky", logStepCounter);
        CloseGraph();
    }
    // The settings in memory are the file's only once the first pass has loaded them (graphics
    // are on before that pass, and it ends its load by clearing firstPass); a break before that,
    // during start-up or in the first repair question, must not save the zeros the program
    // starts with over the user's file. Once a quit has left graphics it has saved them too,
    // so a break in the exit tune only cuts the tune short.
    if (graphicsActive && !firstPass) {
        // A break in the repair question comes while the settings file is open for reading.
        if (settingsFile.slot >= 0) IOCheck(Close(settingsFile));
        forceSettingsWrite = true;
        CheckSettingsFile("kvelin.ini");
    }
    QuitProgram("Konec programu ...");
}

// A host that may end the program without a break (a page out of sight) gets the file that the
// break would write, and nothing in the run log: the same settings, only sooner. Not before the
// first pass has loaded them, not while a repair question holds the file open, not once a quit
// has saved them.
void SaveOnSuspend() {
    if (graphicsActive && !firstPass && settingsFile.slot < 0) StoreSettingsQuietly("kvelin.ini");
}
