// Runs kvelin-sim and acts on it (a signal, a changed file) at chosen points of its script.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/sim_run.h"

// A gate is a `screenshot NAME` action of the script: the run is held there, its picture going
// into a pipe, until the gate's action has been done; the program then goes on.
struct Gate {
    std::string shot;                      // the screenshot's file name, as the script gives it
    std::function<void(pid_t sim)> action;  // done while the simulator is held
};

SimResult RunGated(const SimCase& c, const std::string& script, const std::vector<Gate>& gates,
                   const std::vector<std::string>& programArgs = {});

// One gate named kGateShot whose action sends the signal: a break at the program's next wait.
inline const std::string kGateShot = "gate.png";
SimResult RunWithSignal(const SimCase& c, const std::string& script, int signalNumber,
                        const std::vector<std::string>& programArgs = {});
