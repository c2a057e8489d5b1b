// How long a process's main thread waited for a processor while it ran, from the kernel's figures.
#pragma once

#include <cstdint>

struct CpuWait {
    uint64_t longestUs = 0;  // the longest stretch the thread spent ready to run but not running
    uint64_t totalUs = 0;    // all such waits together
    long looks = 0;          // how often the figures were read
};

// Reads /proc/PID/task/PID/schedstat about once a millisecond until the process is gone; each
// time the longest stretch grows, and at the end, writes "LONGEST_US TOTAL_US LOOKS" to outPath
// (through a scratch file, so a reader never sees half a line). False when PID cannot be read.
bool WatchCpuWait(int pid, const char* outPath);

// One step of the watch, for the tests: the thread's wait grew by waitUs over the last lookUs.
// A stretch goes on while the thread waited for most of each look.
void AddLook(CpuWait& w, uint64_t& stretchUs, uint64_t waitUs, uint64_t lookUs);
