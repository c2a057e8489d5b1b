// Runs kvelin-sim in a fresh temporary directory and collects what it left: exit code, console, trace, files.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct SimResult {
    int exitCode = -1;   // the process's exit code (128 + n when killed by signal n)
    std::string out;     // the console as written (CP852, CR LF)
    std::string err;     // stderr
    std::string trace;   // the trace file
};

// A fresh directory holding a "kvelin.exe" marker, removed again when the case ends.
struct SimCase {
    std::string dir;
    std::string simBinary;  // another build of the simulated PC; empty: build's kvelin-sim
    SimCase();
    ~SimCase();
    SimCase(const SimCase&) = delete;
    SimCase& operator=(const SimCase&) = delete;

    std::string Path(const std::string& name) const;
    void Put(const std::string& name, const std::string& bytes) const;
    std::string Get(const std::string& name) const;  // "" when missing
    bool Exists(const std::string& name) const;
    void Remove(const std::string& name) const;

    // Runs kvelin-sim with the script text, simulator options and program arguments.
    SimResult Run(const std::string& script, const std::vector<std::string>& simOptions = {},
                  const std::vector<std::string>& programArgs = {}) const;
    // The two halves of Run, for harnesses that act on the simulator while it runs: the
    // simulator started on the script, then waited for and its output collected (rawStatus,
    // when given, receives the wait status).
    pid_t StartRun(const std::string& script, const std::vector<std::string>& simOptions = {},
                   const std::vector<std::string>& programArgs = {}) const;
    SimResult FinishRun(pid_t pid, int* rawStatus = nullptr) const;
};

// Starts args[0] with args in dir, stdin on /dev/null, stdout and stderr into the two files.
pid_t SpawnIn(const std::string& dir, const std::vector<std::string>& args, const std::string& outPath,
              const std::string& errPath);
// A wait status as an exit code: 128 + n when killed by signal n.
int ExitCodeOf(int status);
// Waits for the run to end: its wait status.
int WaitForRun(pid_t pid);
// A fresh, empty folder for one case, under the system's folder for temporary files.
std::string MakeCaseDirectory();
// The whole file's bytes; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The trace lines whose event starts with prefix, without their time stamps.
std::vector<std::string> TraceEvents(const std::string& trace, const std::string& prefix = "");
// The step texts of a run log, in order, without marks, numbers and memory figures.
std::vector<std::string> LogSteps(const std::string& log);
// UTF-8 text for messages and comparisons, from CP852.
std::string U8(const std::string& cp852);
