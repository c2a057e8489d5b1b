// The program's entry: switches, run log, registration, start-up checks, then the endless main cycle.
#include "app/game_record.h"
#include "app/font_registration.h"
#include "app/globals.h"
#include "app/program.h"
#include "app/runlog.h"
#include "app/startup_checks.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/mouse.h"
#include "platform/system.h"
#include "settings/settings_file.h"
#include "ui/main_menu.h"
#include "ui/new_game_menu.h"

namespace {

// Switches count only as the first or the second argument, written exactly as here.
bool SwitchGiven(const char* name) { return ParamStr(1) == name || ParamStr(2) == name; }

// The empty search path limits the lookup to the current directory, where the program's other
// files are opened by bare name.
void CheckProgramDirectory() {
    if (!FSearch("kvelin.exe", "").empty()) return;
    TextColor(4);
    ConWriteLn("!!! Spustte program z adresare, kde se nachazi KVELIN.EXE !!!");
    TextColor(7);
    ConWriteLn();
    Halt(2);  // no log exists yet
}

void EnableMouse() {
    if (SwitchGiven("/nomouse")) return;
    LogStep("Aktivace myse", logStepCounter);
    int buttons = 0;
    if (MouseReset(buttons)) MouseShow(true);
}

// The order matters: noLog must be known before the first LogStep, and RemoveOldRunLog also binds
// logFile to the name that CreateRunLog rewrites.
void StartUp() {
    ConWriteLn();
    noLog = SwitchGiven("/nolog");
    RemoveOldRunLog();
    if (!noLog) {
        CheckProgramDirectory();
        CreateRunLog();
    }
    // Set before graphicsActive, so that a break during start-up finds no moment when EndOnBreak
    // would save settings not yet loaded.
    firstPass = true;
    LogStep("Inicializace fontu", logStepCounter);
    RegisterDriversAndFonts();
    LogStep("Nastaveni grafiky a mysi", logStepCounter);
    RunStartupChecks();
    graphicsActive = true;
    EnableMouse();
    Assign(hiScoreFile, "record.dat");
    forceSettingsWrite = false;
}

void RunMainCyclePass() {
    // The pass before left this true; loading must not begin with a save.
    forceSettingsWrite = false;
    LogStep("Cteni konfigurace", logStepCounter);
    CheckSettingsFile("kvelin.ini");
    if (firstPass) {
        LogStep("Zobrazeni loga", logStepCounter);
        // Cleared only after the settings are loaded: from here on, EndOnBreak and SaveOnSuspend
        // may write them.
        firstPass = false;
    }
    LogStep("Spusteni hlavniho menu", logStepCounter);
    RunMainMenu(playerCount, soundOn, musicOn);
    // Makes the second check store what the menu left in soundOn and musicOn.
    forceSettingsWrite = true;
    LogStep("Zapis konfigurace", logStepCounter);
    CheckSettingsFile("kvelin.ini");
    BeginGameRecord(playerCount);
    MouseSetGraphicsCursor(0, 0, ArrowCursor);
    LogStep("Vstup do menu Nova hra", logStepCounter);
    RunNewGameMenu(newGameResult);
    // Closes the file BeginGameRecord opened, so the next pass can rewrite it.
    EndGameRecord(newGameResult);
    LogStep("Navrat z menu Nova hra", logStepCounter);
}

}  // namespace

// Never returns; the run ends through Halt, for example from QuitProgram.
void ProgramMain() {
    SetBreakHandler(EndOnBreak);
    SetSuspendHandler(SaveOnSuspend);
    StartUp();
    for (;;) RunMainCyclePass();
}
