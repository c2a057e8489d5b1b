// What must be true after any run, whatever went wrong: a whole run log, a usable settings file, no scratch files.
#pragma once

#include <string>
#include <vector>

#include "support/sim_run.h"

// Quick quit from the main menu, and one pass through the new-game menu.
inline const std::string kQuit = "key k\n";
inline const std::string kNewGame = "key h\nkey q\n";

// "" when the log is whole: the header line, then step lines numbered from 0 without gaps,
// each closed with "OK!" but the last, which stays open (five blanks, no line end);
// otherwise what is wrong with it.
std::string LogFault(const std::string& log);
// The text of the log's last, open step.
std::string OpenStep(const std::string& log);

// The settings file as the program reads it back: two lines of "0" or "1" (by the reader's rules).
bool TwoValidLines(const std::string& ini);

// Files the program must not leave behind after a normal end: its scratch files and the
// file layer's unfinished rewrites.
std::vector<std::string> Leftovers(const SimCase& c);

// n lines made from the pattern, each ended with CR LF.
std::string Lines(int n, const std::string& line);
