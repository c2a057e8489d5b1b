// The program's global state, declared once here; every item starts at zero, false or empty.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfiles.h"

extern bool noLog;               // "/nolog" given: no run log for the whole run
extern bool graphicsActive;      // graphics mode is on (from the passed start-up checks until a quit leaves it)
extern bool forceSettingsWrite;  // the next CheckSettingsFile saves the settings before it loads them
extern bool firstPass;           // the first pass of the main cycle has not logged its logo step yet
extern int32_t logStepCounter;   // number of the next run-log step line

extern uint8_t soundOn;      // menu sounds: 1 on, anything else off (settings file, line 1)
extern uint8_t musicOn;      // exit tune: 1 on, anything else off (settings file, line 2)
extern uint8_t playerCount;  // human players, 1 to 10 once the main menu has run; stored in no file
extern uint8_t newGameResult;  // the byte the new-game menu was left with; 'Q' when left without starting

extern std::string hiScoreText;  // the high score as text, as the last ReadHighScore found it
extern uint8_t helpBold;         // help text drawn bold (1) or not (0), for the whole run

extern std::string iniLine1;  // the settings file's first line as last validated
extern std::string iniLine2;  // the settings file's second line as last validated

extern TextFile logFile;        // the run log, open from CreateRunLog to CloseRunLog
extern TextFile hiScoreFile;    // the high-score file, bound to "record.dat" at start-up
extern TextFile gameRecordFile; // the game record, open within one pass of the main cycle
extern TextFile settingsFile;   // the settings file, open only within one CheckSettingsFile
extern char currentChar;        // the character read last from the high-score file

// The program's version, printed with two decimals: 1.12.
inline constexpr double ProgramVersion = 1.12;
