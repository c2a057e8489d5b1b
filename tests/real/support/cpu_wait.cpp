// The machine's load as the program feels it: time its main thread was ready but kept off a processor.
#include "real/support/cpu_wait.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The second figure of schedstat is the time spent waiting on a run queue, in nanoseconds.
bool ReadRunQueueNs(int pid, uint64_t& ns) {
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    unsigned long long onCpu = 0, waiting = 0;
    const bool ok = std::fscanf(f, "%llu %llu", &onCpu, &waiting) == 2;
    std::fclose(f);
    ns = waiting;
    return ok;
}

// A process that has ended but is not yet reaped keeps its figures; it is gone all the same.
bool Ended(int pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return true;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    // The state follows the name, which is in parentheses and may hold any character.
    const char* close = std::strrchr(line, ')');
    if (n == 0 || !close || close[1] != ' ') return true;
    return close[2] == 'Z' || close[2] == 'X';
}

void Write(const CpuWait& w, const char* outPath) {
    const std::string scratch = std::string(outPath) + ".part";
    FILE* f = std::fopen(scratch.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "%llu %llu %ld\n", static_cast<unsigned long long>(w.longestUs),
                 static_cast<unsigned long long>(w.totalUs), w.looks);
    if (std::fclose(f) == 0) std::rename(scratch.c_str(), outPath);
}

}  // namespace

bool WatchCpuWait(int pid, const char* outPath) {
    CpuWait w;
    uint64_t before = 0;
    if (!ReadRunQueueNs(pid, before)) return false;
    Write(w, outPath);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        uint64_t now = 0;
        if (!ReadRunQueueNs(pid, now) || Ended(pid)) break;
        const uint64_t waitUs = (now - before) / 1000;
        before = now;
        ++w.looks;
        w.totalUs += waitUs;
        if (waitUs > w.longestUs) {
            w.longestUs = waitUs;
            Write(w, outPath);
        }
    }
    Write(w, outPath);
    return true;
}
