// Simulator runs whose own files live outside the directory they run in.
#include "fault/support/side_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

// The script's stream is a temporary that closes at the end of its statement, so the file is
// written out before the simulator starts.
SideRun StartSideRun(const std::string& dir, const std::string& side, const std::string& script,
                     const std::vector<std::string>& simOptions, const std::vector<std::string>& programArgs) {
    { std::ofstream(side + ".script", std::ios::binary) << script; }
    std::vector<std::string> args = {KVELIN_SIM, "--script", side + ".script"};
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    args.push_back("--");
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    return {SpawnIn(dir, args, side + ".out", side + ".err"), side};
}

SimResult FinishSideRun(const SideRun& run) {
    int status = 0;
    // The output is complete only once the process has ended, so the wait comes before the
    // reading.
    waitpid(run.pid, &status, 0);
    SimResult r;
    r.exitCode = ExitCodeOf(status);
    r.out = ReadWholeFile(run.side + ".out");
    r.err = ReadWholeFile(run.side + ".err");
    // Removing the files frees the prefix for the next run, and means that a run can be finished
    // only once.
    for (const char* ext : {".script", ".out", ".err"}) ::unlink((run.side + ext).c_str());
    return r;
}
