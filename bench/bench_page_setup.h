// A fresh game directory and a machine in graphics mode, as the program has it once its start-up is done.
#pragma once

#include <string>

// Makes a temporary directory with the game's files (settings with sounds and music off),
// moves into it, resets the simulated PC, starts the run log, registers the driver and the
// fonts, switches graphics on and binds the high-score file. Gives the directory.
std::string BenchStartGame();
// Leaves graphics, closes the log and removes the directory.
void BenchEndGame(const std::string& dir);
