// Break signals and a closed console pipe on a POSIX system, as the program's machine meets them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/signals.h"
#include "platform/machine/machine.h"
#include "platform/system.h"
#include "temp_dir_fixture.h"

namespace {

using SystemDeathTest = TempDirTest;

// A break signal runs the program's handler at the next check; Halt (0) in it ends with 128 + the signal.
void HaltFromBreak() { Halt(0); }

TEST_F(SystemDeathTest, BreakSignalsEndWithTheirOwnCode) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        auto run = [sig] {
            InstallBreakSignals();
            SetBreakHandler(HaltFromBreak);
            raise(sig);
            CheckBreak();
            std::_Exit(99);  // the handler did not run
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(128 + sig), "");
    }
}

TEST_F(SystemDeathTest, AClosedConsolePipeDoesNotKillTheProgram) {
    auto run = [] {
        InstallBreakSignals();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(90);
        close(fds[0]);
        // Without SIGPIPE ignored this write would end the process by signal.
        if (write(fds[1], "x", 1) != -1) std::_Exit(91);
        std::_Exit(errno == EPIPE ? 0 : 92);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
