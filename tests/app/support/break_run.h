// Runs kvelin-sim and sends it a signal at a chosen point of its script.
#pragma once

#include <string>
#include <vector>

#include "support/sim_run.h"

// The script's `screenshot GATE.png` action holds the run there, its picture going into a pipe,
// until the signal has been sent; the program then goes on to its next wait with the break pending.
inline const std::string kGateShot = "gate.png";

SimResult RunWithSignal(const SimCase& c, const std::string& script, int signalNumber,
                        const std::vector<std::string>& programArgs = {});
