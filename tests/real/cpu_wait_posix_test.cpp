// The watch that tells whether the machine's load held the program up: a process that shares
// one processor with a busy one waits for it, one that sleeps does not.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "real/support/cpu_wait.h"

namespace {

// A child on the given processor that spins (or sleeps) for ms, then ends.
pid_t Child(int cpu, bool spin, int ms) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (!spin) usleep(ms * 1000);
    while (spin && std::chrono::steady_clock::now() < end) {
    }
    _exit(0);
}

CpuWait Watch(pid_t pid) {
    const std::string out = testing::TempDir() + "cpu_wait_" + std::to_string(pid);
    EXPECT_TRUE(WatchCpuWait(pid, out.c_str()));
    waitpid(pid, nullptr, 0);
    CpuWait w;
    unsigned long long longest = 0, total = 0;
    FILE* f = std::fopen(out.c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (f) {
        EXPECT_EQ(std::fscanf(f, "%llu %llu %ld", &longest, &total, &w.looks), 3);
        std::fclose(f);
    }
    std::remove(out.c_str());
    w.longestUs = longest;
    w.totalUs = total;
    return w;
}

TEST(CpuWait, SeesAThreadKeptOffItsProcessorAndNotOneThatSleeps) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &mine)) ++cpu;

    // Reaping the child ends the watch, so the watch runs here and the reaping after it.
    const pid_t sleeper = Child(cpu, false, 300);
    const CpuWait idle = Watch(sleeper);
    EXPECT_LT(idle.totalUs, 50000u) << "a sleeping process hardly waits for a processor";
    EXPECT_GT(idle.looks, 20);

    const pid_t hog = Child(cpu, true, 600);
    const pid_t spinner = Child(cpu, true, 400);
    const CpuWait held = Watch(spinner);
    waitpid(hog, nullptr, 0);
    // Two spinners on one processor take turns: each waits about half the time, in slices.
    EXPECT_GT(held.totalUs, 100000u);
    EXPECT_GE(held.longestUs, 1000u);
}

}  // namespace
