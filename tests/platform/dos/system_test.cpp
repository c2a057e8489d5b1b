// The machine as the program sees it: command line, Halt, memory figures, break signals, host memory.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "platform/dosfiles.h"
#include "platform/host/memory.h"
#include "platform/machine/machine.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"
#include "temp_dir_fixture.h"

namespace {

using SystemTest = TempDirTest;
using SystemDeathTest = TempDirTest;

// The first argument is the program's own name: it answers to index 0 and is not counted, so three
// arguments give a count of 2. An index past the end or below zero gives an empty string.
TEST_F(SystemTest, ParamStrAndParamCount) {
    SetMachineArgs({"kvelin", "/nolog", "/nomouse"});
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(0), "kvelin");
    EXPECT_EQ(ParamStr(1), "/nolog");
    EXPECT_EQ(ParamStr(2), "/nomouse");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
    SetMachineArgs({"kvelin"});
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(1), "");
    // With no arguments at all, not even a name, the count must stop at 0 and not fall to -1.
    SetMachineArgs({});
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(0), "");
}

TEST_F(SystemTest, MemoryFiguresAreClampedTo32Bits) {
    struct MemCase {
        int64_t avail, largest;
        int32_t memAvail, maxAvail;
    };
    // The third row goes over the top: 5 << 32 is far beyond 32 bits, while 1 << 31 is 2147483648,
    // just one more than INT32_MAX. The fourth row sits at the limit and must come through
    // unchanged; negative figures become 0.
    for (MemCase mc : {MemCase{600000, 599984, 600000, 599984},
                       {100000, 99999, 100000, 99999},
                       {int64_t(5) << 32, int64_t(1) << 31, INT32_MAX, INT32_MAX},
                       {INT32_MAX, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1},
                       {-5, -1, 0, 0}}) {
        SCOPED_TRACE(mc.avail);
        simOptions.memAvail = mc.avail;
        simOptions.maxAvail = mc.largest;
        EXPECT_EQ(MemAvail(), mc.memAvail);
        EXPECT_EQ(MaxAvail(), mc.maxAvail);
    }
}

// The log is neither closed nor ended with a newline, so its text can reach the disk only if Halt
// writes out what is still buffered. Codes 90 and 91 tell a failed setup from the expected 2.
TEST_F(SystemDeathTest, HaltWritesOutOpenFilesAndTracesItsCode) {
    auto run = [] {
        std::string error;
        if (!SimOpenTrace("trace.txt", error)) std::_Exit(90);
        TextFile log;
        Assign(log, "kvelin.log");
        if (Rewrite(log) != 0 || Write(log, "Konec programu ...     ") != 0) std::_Exit(91);
        Halt(2);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(2), "");
    EXPECT_EQ(Get("kvelin.log"), "Konec programu ...     ");
    // The space before and the newline after pin the whole number, so a code such as 21 would not
    // match.
    EXPECT_NE(Get("trace.txt").find(" exit 2\n"), std::string::npos) << Get("trace.txt");
}

// ---- free memory on the host, from prepared /proc and cgroup files ----

class HostMemoryTest : public TempDirTest {
protected:
    static void PutAt(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Put(path, text);
    }
};

// Each expected figure is the smaller of MemAvailable in bytes (1000 kB * 1024 = 1024000) and the
// limit less the usage, for whichever group leaves least. With the ancestor's limit that is 300000
// - 250000 = 50000, although the own group says max.
TEST_F(HostMemoryTest, LowerOfMemAvailableAndTheCgroupHeadroom) {
    // MemFree is lower than MemAvailable here, so reading the wrong line would show as 512000.
    const std::string meminfo = "MemTotal: 8000 kB\nMemFree: 500 kB\nMemAvailable: 1000 kB\n";
    struct Fixture {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        // In bytes; 0 means nothing is left, -1 that no figure could be read.
        int64_t expect;
    };
    const std::vector<Fixture> cases = {
        {"no cgroup limit", {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "0::/a\n"}}, 1024000},
        {"v2 limit on the own group",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "0::/a/b\n"},
          {"cg/a/b/memory.max", "600000\n"}, {"cg/a/b/memory.current", "100000\n"}},
         500000},
        {"v2 limit on an ancestor binds",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "0::/a/b\n"}, {"cg/a/b/memory.max", "max\n"},
          {"cg/a/b/memory.current", "10\n"}, {"cg/a/memory.max", "300000\n"}, {"cg/a/memory.current", "250000\n"}},
         50000},
        {"v2 inside a container: the path is not visible, the mount point is the group",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "0::/hidden/x\n"},
          {"cg/memory.max", "400000\n"}, {"cg/memory.current", "0\n"}},
         400000},
        {"usage above the limit leaves nothing",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "0::/\n"},
          {"cg/memory.max", "1000\n"}, {"cg/memory.current", "5000\n"}},
         0},
        {"v1 memory controller",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "4:cpu,cpuacct:/g\n5:memory:/g\n"},
          {"cg/memory/g/memory.limit_in_bytes", "800000\n"}, {"cg/memory/g/memory.usage_in_bytes", "200000\n"}},
         600000},
        {"v1 without a limit",
         {{"proc/meminfo", meminfo}, {"proc/self/cgroup", "5:memory:/g\n"},
          {"cg/memory/g/memory.limit_in_bytes", "9223372036854771712\n"},
          {"cg/memory/g/memory.usage_in_bytes", "200000\n"}},
         1024000},
        {"an old kernel without MemAvailable", {{"proc/meminfo", "MemTotal: 8000 kB\nMemFree: 700 kB\n"}}, 716800},
        {"no meminfo, but a cgroup limit",
         {{"proc/self/cgroup", "0::/\n"}, {"cg/memory.max", "4096\n"}, {"cg/memory.current", "96\n"}},
         4000},
        {"nothing readable", {}, -1},
    };
    for (const Fixture& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Files of the case before would otherwise still count: a leftover cgroup limit could
        // lower the next result.
        std::filesystem::remove_all("proc", ec);
        std::filesystem::remove_all("cg", ec);
        for (const auto& [path, text] : c.files) PutAt(path, text);
        EXPECT_EQ(HostFreeMemoryFrom("proc", "cg"), c.expect);
    }
}

TEST_F(HostMemoryTest, ThisMachineReportsSomeFreeMemory) {
    // Starting from -1 makes the check below fail if the call leaves the figure unset.
    int64_t avail = -1, largest = -1;
    HostMemory(avail, largest);
    EXPECT_GT(avail, 0);
    EXPECT_EQ(largest, avail);
}

}  // namespace
