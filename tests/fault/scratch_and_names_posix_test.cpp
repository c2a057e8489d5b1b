// Scratch files that other runs left and names that several entries of one directory match.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoodIni = "1\r\n0\r\n";

// The number of a process that has just ended.
pid_t GonePid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

// A start removes the scratch files of runs that were killed, and only theirs: one whose
// process still runs, or that is no scratch file of ours, stays.
TEST(ScratchFiles, AStartRemovesOnlyWhatGoneRunsLeft) {
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    c.Put("record.dat", "4711,\r\n");
    c.Put("victim", "not to be touched");
    const std::string gone = std::to_string(GonePid());
    const std::string alive = std::to_string(getpid());
    const std::string goneIni = ".~kvelin.ini." + gone + ".new";
    const std::string goneLink = ".~record.dat." + gone + ".new";
    const std::string aliveOne = ".~record.dat." + alive + ".new";
    const std::string notOurs = ".~notes.txt";
    c.Put(goneIni, "half a rewrite");
    fs::create_symlink(c.Path("victim"), c.Path(goneLink));
    c.Put(aliveOne, "another run's rewrite under way");
    c.Put(notOurs, "the player's own");

    SimResult r = c.Run(kNewGame + "key CtrlR\n" + kQuit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.Path(goneIni))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.Path(goneLink))));
    EXPECT_EQ(c.Get("victim"), "not to be touched");
    EXPECT_EQ(c.Get(aliveOne), "another run's rewrite under way");
    EXPECT_EQ(c.Get(notOurs), "the player's own");
    EXPECT_EQ(c.Get("record.dat"), "0\r\n");
    EXPECT_EQ(c.Get("kvelin.ini"), kGoodIni);
}

// Two entries whose names differ only in letter case: the attribute change, the rewrite and
// the reading of one save all reach the same one, whichever spelling the program uses.
TEST(NameCase, OneSaveReachesOneEntryWhenTwoDifferOnlyInCase) {
    for (const char* readOnly : {"kvelin.ini", "KVELIN.INI"}) {
        SCOPED_TRACE(std::string(readOnly) + " read-only");
        SimCase c;
        c.Put("kvelin.ini", "1\r\n1\r\n");
        c.Put("KVELIN.INI", "0\r\n1\r\n");
        ASSERT_EQ(chmod(c.Path(readOnly).c_str(), 0444), 0);
        const std::string lowerBefore = c.Get("kvelin.ini"), upperBefore = c.Get("KVELIN.INI");
        SimResult r = c.Run(kNewGame + kQuit);
        EXPECT_EQ(r.exitCode, 0) << r.err << U8(r.out);
        const std::string log = c.Get("kvelin.log");
        EXPECT_EQ(LogFault(log), "");
        EXPECT_EQ(OpenStep(log), "Konec programu ...");
        // The entry both spellings name was saved with what was read from it; the other is untouched.
        EXPECT_EQ(c.Get("kvelin.ini"), lowerBefore);
        EXPECT_EQ(c.Get("KVELIN.INI"), upperBefore);
        EXPECT_TRUE(Leftovers(c).empty());
    }
}
