// The machine as the program sees it: command line, exit and the free-memory figures.
#include "platform/system.h"

#include <climits>

#include "platform/backend.h"
#include "platform/machine/machine.h"

std::string ParamStr(int n) {
    const std::vector<std::string>& args = MachineArgs();
    if (n < 0 || static_cast<std::size_t>(n) >= args.size()) return std::string();
    return args[static_cast<std::size_t>(n)];
}

int ParamCount() {
    const std::vector<std::string>& args = MachineArgs();
    return args.empty() ? 0 : static_cast<int>(args.size() - 1);
}

// The open files are written out by the machine's exit, with which the file table registers.
void Halt(int code) { MachineExit(code); }

void SetBreakHandler(BreakHandler handler) { SetMachineBreakHandler(handler); }

void SetSuspendHandler(SuspendHandler handler) { SetMachineSuspendHandler(handler); }

namespace {

int32_t ClampToInt32(int64_t bytes) {
    if (bytes < 0) return 0;
    if (bytes > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(bytes);
}

}  // namespace

int32_t MemAvail() {
    int64_t available = 0, largest = 0;
    BkMemory(available, largest);
    return ClampToInt32(available);
}

int32_t MaxAvail() {
    int64_t available = 0, largest = 0;
    BkMemory(available, largest);
    return ClampToInt32(largest);
}
