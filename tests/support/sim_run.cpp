// Runs kvelin-sim in a fresh temporary directory and collects what it left.
#include "support/sim_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp852.h"

namespace fs = std::filesystem;

// Each case is a directory of its own: the constructor makes it, Put and Get write and read files
// in it, and the destructor deletes it. A run writes the script there, starts the simulator inside
// that directory, waits for it to end and only then reads the captured output into a SimResult.
// TraceEvents and LogSteps cut the trace and the program's log into lists that tests can compare.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SimCase::SimCase() {
    // The directory comes first, because Put builds its path from dir.
    dir = MakeCaseDirectory();
    Put("kvelin.exe", "");
}

SimCase::~SimCase() {
    std::error_code ec;
    // Setting KVELIN_KEEP_CASES, even to an empty value, keeps the directory. With ec, a failed
    // delete does not throw out of the destructor.
    if (!std::getenv("KVELIN_KEEP_CASES")) fs::remove_all(dir, ec);
}

std::string SimCase::Path(const std::string& name) const { return dir + "/" + name; }

void SimCase::Put(const std::string& name, const std::string& bytes) const {
    std::ofstream o(Path(name), std::ios::binary | std::ios::trunc);
    o << bytes;
}

std::string SimCase::Get(const std::string& name) const { return ReadWholeFile(Path(name)); }

bool SimCase::Exists(const std::string& name) const { return fs::exists(Path(name)); }

void SimCase::Remove(const std::string& name) const {
    std::error_code ec;
    fs::remove(Path(name), ec);
}

pid_t SimCase::StartRun(const std::string& script, const std::vector<std::string>& simOptions,
                        const std::vector<std::string>& programArgs) const {
    Put(".script", script);
    std::string sim = simBinary.empty() ? std::string(KVELIN_SIM) : simBinary;
    std::vector<std::string> args = {sim, "--script", Path(".script"), "--trace", Path(".trace")};
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    // What stands before the -- is for the simulator, what follows it for the program, such as
    // /nolog.
    args.push_back("--");
    args.insert(args.end(), programArgs.begin(), programArgs.end());

    std::string outPath = Path(".stdout"), errPath = Path(".stderr");
    return SpawnIn(dir, args, outPath, errPath);
}

SimResult SimCase::FinishRun(pid_t pid, int* rawStatus) const {
    const int status = WaitForRun(pid);
    if (rawStatus) *rawStatus = status;
    SimResult r;
    r.exitCode = ExitCodeOf(status);
    r.out = ReadWholeFile(Path(".stdout"));
    r.err = ReadWholeFile(Path(".stderr"));
    r.trace = ReadWholeFile(Path(".trace"));
    // The helper files go once they are read, so they do not mix with the files the program
    // leaves.
    Remove(".script");
    Remove(".stdout");
    Remove(".stderr");
    Remove(".trace");
    return r;
}

SimResult SimCase::Run(const std::string& script, const std::vector<std::string>& simOptions,
                       const std::vector<std::string>& programArgs) const {
    return FinishRun(StartRun(script, simOptions, programArgs));
}

std::vector<std::string> TraceEvents(const std::string& trace, const std::string& prefix) {
    std::vector<std::string> events;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        auto sp = line.find(' ');
        if (sp == std::string::npos) continue;
        // A line "15 key 97" gives "key 97"; an empty prefix matches every event.
        std::string ev = line.substr(sp + 1);
        if (ev.compare(0, prefix.size(), prefix) == 0) events.push_back(ev);
    }
    return events;
}

std::vector<std::string> LogSteps(const std::string& log) {
    std::vector<std::string> steps;
    std::size_t pos = 0;
    while ((pos = log.find("\xFE ", pos)) != std::string::npos) {
        std::size_t start = log.find(")   ", pos);
        if (start == std::string::npos) break;
        // Skips the bracket and its three blanks. The text runs to the next five blanks or,
        // failing those, to the log's end, so single blanks inside it do not cut it.
        start += 4;
        std::size_t end = log.find("     ", start);
        if (end == std::string::npos) end = log.size();
        steps.push_back(log.substr(start, end - start));
        pos = end;
    }
    return steps;
}

std::string U8(const std::string& cp852) { return Cp852ToUtf8(cp852); }
