// The graphical main menu: one busy loop that repaints, waits for a key or the left
// button, and acts on that one event.
#include "ui/main_menu.h"

#include "app/globals.h"
#include "app/program.h"
#include "app/runlog.h"
#include "help/help_viewer.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "scores/highscore.h"
#include "settings/settings_file.h"
#include "ui/credits.h"
#include "ui/main_menu_layout.h"
#include "ui/main_menu_screen.h"
#include "ui/menu_sounds.h"

namespace {

const char* const kSettingsName = "kvelin.ini";
const char* const kQuitMessage = "Konec programu ...";

void SaveSettings() {
    forceSettingsWrite = true;
    CheckSettingsFile(kSettingsName);
}

// Both quits leave graphics and save the settings at once; from then on a break (during the
// exit tune) finds graphics off and has neither to leave them nor to save again.
void LeaveGraphics() {
    LogStep("Vypnuti grafiky", logStepCounter);
    CloseGraph();
    graphicsActive = false;
}

// K, k or a click on the last row: no credits and no tune.
void QuickQuit(uint8_t soundOn) {
    if (soundOn == 1) PlayDescendingSweep(70, 30);
    LeaveGraphics();
    SaveSettings();
    QuitProgram(kQuitMessage);
}

// Enter on the last item: the credits, then the tune on the text screen.
void FullQuit(const uint8_t& soundOn, const uint8_t& musicOn) {
    if (soundOn == 1) PlayDescendingSweep(100, 10);
    ShowCredits();
    LeaveGraphics();
    SaveSettings();
    // musicOn is the caller's setting itself, as the save has just read it back.
    if (musicOn == 1) PlayExitTune();
    QuitProgram(kQuitMessage);
}

void ResetHighScoreFromMenu(uint8_t soundOn) {
    if (soundOn == 1) {
        PlayTone(100, 10);
        Delay(90);
        PlayTone(100, 10);
    }
    SaveSettings();
    ResetHighScore();
}

uint8_t Flipped(uint8_t flag) { return flag == 0 ? 1 : 0; }

}  // namespace

void RunMainMenu(uint8_t& playerCount, uint8_t& soundOn, uint8_t& musicOn) {
    if (playerCount == 0) playerCount = 1;
    int menuSelection = 1;
    bool leaveMenu = false;
    LogStep("Zobrazuje se text hlavniho menu", logStepCounter);
    MouseSetPosition(11, 11);

    do {
        ReadHighScore(hiScoreText);
        DrawMainMenuScreen(playerCount, soundOn, musicOn);

        if (soundOn == 1 && MouseButtons() != 1) PlayTone(20, 5);

        do {
            DrawMainMenuWaitingTurn(menuSelection);
        } while (!KeyPressed() && MouseButtons() != 1);

        // The row under the pointer is selected on every event, a key as well as a click.
        unsigned char menuKey = ' ';
        const int x = MouseX();
        const int y = MouseY();
        if (InMainMenuArea(x, y)) {
            menuSelection = MainMenuRowAt(y);
            menuKey = kMainMenuItems[menuSelection - 1].clickKey;
        }
        if (MouseButtons() == 1) {
            // A click reads no key: one that waits stays in the buffer for the next pass.
            if (soundOn == 1) PlayTone(500, 30);
        } else {
            menuKey = ReadKey();
        }

        // Letters are tested on the first code only, so an arrow's scan code is no letter.
        if (menuKey == 'H' || menuKey == 'h') leaveMenu = true;
        if (menuKey == 'N' || menuKey == 'n') RunHelpViewer();
        if (menuKey == 'K' || menuKey == 'k') QuickQuit(soundOn);
        if (menuKey == kKeyCtrlR) ResetHighScoreFromMenu(soundOn);
        if (menuKey == 0) {
            menuKey = ReadKey();
            if (menuKey == kScanEnd) menuSelection = kMenuItemCount;
            if (menuKey == kScanHome) menuSelection = 1;
            if (menuKey == kScanUp) --menuSelection;
            if (menuKey == kScanDown) ++menuSelection;
            if (menuSelection > kMenuItemCount) menuSelection = 1;
            if (menuSelection < 1) menuSelection = kMenuItemCount;
        }
        if (menuKey == kKeyEnter) {
            if (soundOn == 1) PlayTone(33, 30);
            switch (kMainMenuItems[menuSelection - 1].onEnter) {
                case MenuAction::NewGame:
                    leaveMenu = true;
                    break;
                case MenuAction::NextPlayerCount:
                    playerCount = playerCount >= 10 ? 1 : playerCount + 1;
                    break;
                case MenuAction::Help:
                    RunHelpViewer();
                    break;
                case MenuAction::FlipSounds:
                    LogStep("Nastaveni Zvuku", logStepCounter);
                    soundOn = Flipped(soundOn);
                    break;
                case MenuAction::FlipMusic:
                    LogStep("Nastaveni Hudby", logStepCounter);
                    musicOn = Flipped(musicOn);
                    break;
                case MenuAction::FullQuit:
                    FullQuit(soundOn, musicOn);
                    break;
            }
        }
    } while (!leaveMenu);
}
