// Free memory on Windows: the physical memory the system says is available.
#include "platform/host/memory.h"

#include <windows.h>

void HostMemory(int64_t& available, int64_t& largestBlock) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    available = largestBlock = ::GlobalMemoryStatusEx(&status) ? static_cast<int64_t>(status.ullAvailPhys) : 0;
}
