// Free memory on the host, for the real PC's memory figures (memory_posix.cpp, memory_windows.cpp; the Linux figures read here).
#pragma once

#include <cstdint>
#include <string>

// The memory this process could still take: the lower of the kernel's MemAvailable and what
// the process's cgroup limit leaves (cgroup v2 memory.max - memory.current, or v1).
// The largest block is the same figure: the heap is not fragmented the way DOS memory was.
void HostMemory(int64_t& available, int64_t& largestBlock);

// The same figure from other roots than /proc and /sys/fs/cgroup, so that tests can hand
// it prepared files; -1 when no figure could be read at all.
int64_t HostFreeMemoryFrom(const std::string& procDir, const std::string& cgroupRoot);
