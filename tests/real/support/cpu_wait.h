// How long a process's main thread waited for a processor while it ran, from the kernel's figures.
#pragma once

#include <cstdint>

struct CpuWait {
    uint64_t longestUs = 0;  // the longest the thread was ready to run but kept from running
    uint64_t totalUs = 0;    // all such waits together
    long looks = 0;          // how often the figures were read
};

// Reads /proc/PID/task/PID/schedstat about once a millisecond until the process is gone; each
// time the longest wait grows, and at the end, writes "LONGEST_US TOTAL_US LOOKS" to outPath
// (through a scratch file, so a reader never sees half a line). False when PID cannot be read.
// The kernel adds a wait to its figure when the wait ends, so what one look finds is the waits
// that ended since the last: one wait, unless the watch itself was held up for longer.
bool WatchCpuWait(int pid, const char* outPath);
