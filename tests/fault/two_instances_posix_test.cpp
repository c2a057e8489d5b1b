// Two runs of the program in one directory: the second one says so and ends before it touches a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "fault/support/side_run.h"
#include "support/sim_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kAlreadyRunning = "Program Kvelinada jiz v tomto adresari bezi !!!\r\n";
const std::string kGoodIni = "1\r\n0\r\n";
// A run long enough to be under way while the other one starts.
const std::string kBusyRun = "key n\nkey PgDn\nkey q\n" + kNewGame + kNewGame + "key CtrlR\n" + kQuit;

}  // namespace

// While a run holds the directory, another start writes its one line and ends with 1,
// leaving every file as it was, the old run log too.
TEST(TwoInstances, ASecondStartEndsAtOnceAndTouchesNothing) {
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    c.Put("record.dat", "4711,\r\n");
    c.Put("kvelin.log", "the first run's log");
    c.Put("zaznam.spk", "the first run's pass\r\n");
    int held = open(c.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"/nolog"}}) {
        SCOPED_TRACE(args.empty() ? "with the log" : "with /nolog");
        SimResult r = c.Run(kNewGame + kQuit, {}, args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, kAlreadyRunning);
        EXPECT_EQ(c.Get("kvelin.ini"), kGoodIni);
        EXPECT_EQ(c.Get("record.dat"), "4711,\r\n");
        EXPECT_EQ(c.Get("kvelin.log"), "the first run's log");
        EXPECT_EQ(c.Get("zaznam.spk"), "the first run's pass\r\n");
        EXPECT_FALSE(c.Exists("temp.tmp"));
    }
    close(held);
    // Once the directory is free again, a start runs as usual.
    SimResult r = c.Run(kQuit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A hundred pairs started together in one directory: each pair either ran one after the
// other or the later one was turned away; never a run-time error, an interleaved log or a
// damaged file.
TEST(TwoInstances, AHundredPairsStartedTogether) {
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    const std::string side = (fs::temp_directory_path() / ("kvelin-pairs-" + std::to_string(getpid()))).string();
    fs::create_directories(side);
    int turnedAway = 0, oneAfterTheOther = 0;
    for (int pair = 0; pair < 100; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        SideRun a = StartSideRun(c.dir, side + "/a", kBusyRun);
        SideRun b = StartSideRun(c.dir, side + "/b", kBusyRun);
        const SimResult ra = FinishSideRun(a), rb = FinishSideRun(b);
        const int codeA = ra.exitCode, codeB = rb.exitCode;
        const std::string &outA = ra.out, &errA = ra.err, &outB = rb.out, &errB = rb.err;
        const bool aRan = codeA == 0, bRan = codeB == 0;
        const bool aAway = codeA == 1 && outA == kAlreadyRunning;
        const bool bAway = codeB == 1 && outB == kAlreadyRunning;
        EXPECT_TRUE((aRan && bRan) || (aRan && bAway) || (aAway && bRan))
            << "exit codes " << codeA << " and " << codeB << "\n" << errA << errB << U8(outA) << U8(outB);
        turnedAway += (aAway || bAway) ? 1 : 0;
        oneAfterTheOther += (aRan && bRan) ? 1 : 0;
        const std::string log = c.Get("kvelin.log");
        EXPECT_EQ(LogFault(log), "");
        EXPECT_EQ(OpenStep(log), "Konec programu ...");
        EXPECT_TRUE(TwoValidLines(c.Get("kvelin.ini")));
        EXPECT_EQ(c.Get("record.dat"), "0\r\n");
        EXPECT_TRUE(Leftovers(c).empty());
        if (HasFailure()) break;
    }
    std::printf("100 pairs: %d with the later start turned away, %d one after the other\n", turnedAway,
                oneAfterTheOther);
    std::error_code ec;
    fs::remove_all(side, ec);
}
