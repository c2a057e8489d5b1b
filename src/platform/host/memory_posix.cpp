// Free memory on Linux: the kernel's and the cgroup's figures, or the free pages where neither can be read.
#include "platform/host/memory.h"

#include <unistd.h>

void HostMemory(int64_t& available, int64_t& largestBlock) {
    int64_t free = HostFreeMemoryFrom("/proc", "/sys/fs/cgroup");
    if (free < 0) {
        long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
        free = (pages > 0 && size > 0) ? int64_t(pages) * size : 0;
    }
    available = largestBlock = free;
}
