// The simulated PC's trace file ("<virtual ms> <event>" lines) and the ways a run ends.
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/dosfiles.h"
#include "platform/machine/pacing.h"
#include "platform/reader/announcements.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"

namespace {

FILE* traceFile = nullptr;
bool traceInMemory = false;  // tests read the trace back instead of a file
std::string traceMemory;
bool exitTraced = false;
void (*exitHook)(int) = nullptr;  // SimSetExitHookForTests

}  // namespace

bool SimOpenTrace(const std::string& path, std::string& error) {
    if (traceFile) std::fclose(traceFile);
    traceFile = std::fopen(path.c_str(), "wb");
    if (!traceFile) {
        error = "cannot write the trace " + path + ": " + std::strerror(errno);
        return false;
    }
    // Line by line, so that even a run that crashes leaves its trace up to that point.
    std::setvbuf(traceFile, nullptr, _IOLBF, 1 << 16);
    return true;
}

void SimTraceReset(bool inMemory) {
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
    traceInMemory = inMemory;
    traceMemory.clear();
    exitTraced = false;
}

void SimTrace(const std::string& event) {
    if (!traceFile && !traceInMemory) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%" PRIu64 ".%03" PRIu64 " ", simNowUs / 1000, simNowUs % 1000);
    if (traceFile) {
        std::fputs(stamp, traceFile);
        std::fputs(event.c_str(), traceFile);
        std::fputc('\n', traceFile);
    } else {
        traceMemory += stamp;
        traceMemory += event;
        traceMemory += '\n';
    }
    if (event.compare(0, 5, "exit ") == 0) exitTraced = true;
}

void SimFlushTrace() {
    if (traceFile) std::fflush(traceFile);
}

std::string SimTraceText() { return traceMemory; }

void BkEvent(const std::string& text) { SimTrace(text); }

void SimSetExitHookForTests(void (*hook)(int code)) { exitHook = hook; }

namespace {

[[noreturn]] void Finish(int code) {
    if (!exitTraced) SimTrace("exit " + std::to_string(code));
    SimFlushTrace();
    std::fflush(stdout);
    std::fflush(stderr);
    if (exitHook) exitHook(code);
    _exit(code);
}

}  // namespace

void BkExit(int code) { Finish(code); }

// BkExit has ended the process: nothing comes here.
void BkHalt() { std::abort(); }

void SimEndRun(int code, const std::string& reason) {
    // The program never gets to close its files: write out what they hold, the run log above all.
    FlushAllTextFiles();
    // An announcement still held back is made, as the real machine would make it a moment later.
    ReaderFlush(CurrentDisplayMode() == DisplayMode::Graphics);
    std::fflush(stdout);
    std::fprintf(stderr, "kvelin-sim: %s\n", reason.c_str());
    Finish(code);
}
