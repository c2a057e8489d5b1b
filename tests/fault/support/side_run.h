// Runs kvelin-sim in a directory while its script, console and errors live elsewhere, so that
// runs can share one directory or fill its disk without touching the harness's own files.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

struct SideRun {
    pid_t pid = -1;
    std::string side;  // the path prefix of the run's .script, .out and .err files
};

// Starts the simulator in dir on the script, with simulator options and program arguments;
// its files are side + ".script" and so on.
SideRun StartSideRun(const std::string& dir, const std::string& side, const std::string& script,
                     const std::vector<std::string>& simOptions = {},
                     const std::vector<std::string>& programArgs = {});
// Waits for the run; exitCode, out and err as SimCase::Run gives them (no trace).
SimResult FinishSideRun(const SideRun& run);
