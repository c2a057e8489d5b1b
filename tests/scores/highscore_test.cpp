// The high-score file: the score each beginning of the file gives, creation, reset, and the fatal report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/support/frame_expect.h"
#include "scores/highscore.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

// Tests the score file at two levels. ScoreOf calls ReadHighScore inside the test process for
// contents that yield a score, while the other tests run the whole program through SimCase::Run
// and judge its exit code, console text, trace, log and the bytes left in record.dat. Each case
// has its own SimCase, hence its own directory, so no case sees another's files. k28 and k29 sit
// on either side of the length limit: 28 digits and a comma are a score, 29 and a comma are an
// error.
const std::string k28(28, '7');
const std::string k29(29, '7');

// Runs ReadHighScore in this process, in the case's directory, without a run log.
std::string ScoreOf(const SimCase& c) {
    // The working directory belongs to the whole process and hiScoreFile gets a relative name, so
    // the old directory is kept here and restored before the case's directory is deleted.
    char here[4096];
    if (!getcwd(here, sizeof here)) return "<no cwd>";
    if (chdir(c.dir.c_str()) != 0) return "<no chdir>";
    // These globals keep their values after the call; programs started by Run are separate
    // processes and do not see them.
    noLog = true;
    Assign(hiScoreFile, "record.dat");
    // A value no case expects, so a read that leaves the string untouched fails even where the
    // score is empty.
    std::string score = "stale";
    ReadHighScore(score);
    if (chdir(here) != 0) return "<no chdir back>";
    return score;
}

}  // namespace

TEST(HighScore, ValidBeginningsGiveTheirScore) {
    struct Case {
        std::string file;
        std::string score;
    };
    const Case cases[] = {
        {"0", "0"},
        {"0\r\n", "0"},
        {"0123,", "0"},            // a leading 0 is the score, whatever follows
        {"05 and more", "0"},
        {"12345,", "12345"},
        {"7,xyz", "7"},            // nothing after the comma is read
        {"42,-1,garbage\r\n", "42"},
        {",", ""},                 // a comma alone: empty score
        {",99", ""},
        {k28 + ",", k28},          // 28 digits: the comma is the 29th character read
    };
    for (const Case& k : cases) {
        SimCase c;
        c.Put("record.dat", k.file);
        EXPECT_EQ(ScoreOf(c), k.score) << k.file;
        EXPECT_EQ(c.Get("record.dat"), k.file) << "reading changed the file";
    }
}

TEST(HighScore, MissingFileIsCreatedAsOneZero) {
    SimCase c;
    EXPECT_EQ(ScoreOf(c), "0");
    EXPECT_EQ(c.Get("record.dat"), "0");
}

// A missing file adds the creation step; a leading 0 needs no step for further digits, while 55
// does.
TEST(HighScore, LogStepsOfEachPath) {
    struct Case {
        const char* file;  // nullptr: missing
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {nullptr, {"Zjistuje se pritomnost souboru s rekordy", "Nebyl nalezen, vytvari se",
                   "Ziskava se maximalni SCORE"}},
        {"0", {"Zjistuje se pritomnost souboru s rekordy", "Ziskava se maximalni SCORE"}},
        {"55,", {"Zjistuje se pritomnost souboru s rekordy", "Ziskava se maximalni SCORE",
                 "Ziskani udaju bodoveho ohodnoceni"}},
    };
    for (const Case& k : cases) {
        SimCase c;
        if (k.file) c.Put("record.dat", k.file);
        SimResult r = c.Run("");
        EXPECT_EQ(r.exitCode, 125) << r.err;
        EXPECT_EQ(Between(LogSteps(c.Get("kvelin.log")), "Zobrazuje se text hlavniho menu", "Nakresleni menu pozadi"),
                  k.steps)
            << (k.file ? k.file : "missing");
    }
}

// The expected end is exit code 1, which ScoreOf could not report, so these contents go to a child
// process.
TEST(HighScore, MalformedFilesEndWithTheReport) {
    const std::string cases[] = {
        k29 + ",",   // the comma would be the 30th character
        "",          // the first character read is Ctrl+Z
        "123",       // digits without a comma
        "123\r\n",
        "-5,", "+5,", " 5,", "5 ,", "1.5,", "12a,", "abc,",
    };
    for (const std::string& file : cases) {
        for (bool nolog : {false, true}) {
            SimCase c;
            c.Put("record.dat", file);
            SimResult r = c.Run(kQuickQuit, {}, nolog ? std::vector<std::string>{"/nolog"} : std::vector<std::string>{});
            EXPECT_EQ(r.exitCode, 1) << file << r.err;
            EXPECT_EQ(U8(r.out), StartupConsole() + "\r\nChyba! Soubor s rekordy obsahuje data v neplatne syntaxi!!!\r\n")
                << file;
            // The last graphics event must be the switch off; the assertion keeps back() from
            // being called on an empty list.
            std::vector<std::string> g = TraceEvents(r.trace, "graphics");
            ASSERT_FALSE(g.empty());
            EXPECT_EQ(g.back(), "graphics off") << file;
            EXPECT_EQ(c.Get("record.dat"), file) << "the report changed the file";
            if (nolog) {
                EXPECT_FALSE(c.Exists("kvelin.log"));
                continue;
            }
            std::string log = c.Get("kvelin.log");
            std::vector<std::string> steps = LogSteps(log);
            // With fewer than two steps, the unsigned size() - 2 below would wrap to a huge index.
            ASSERT_GE(steps.size(), 2u);
            EXPECT_EQ(steps[steps.size() - 2], "Polozka je urcite chybna") << file;
            EXPECT_TRUE(EndsWith(log, "Soubor s rekordy je chybny     ")) << file;
            EXPECT_EQ(log, LogOf(steps)) << file;
        }
    }
}

TEST(HighScore, ResetWritesZeroAndLineEnd) {
    SimCase c;
    c.Put("record.dat", "98765,rest\r\n");
    c.Put("kvelin.ini", "1\r\n0\r\n");
    SimResult r = c.Run("key CtrlR\n");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_EQ(c.Get("record.dat"), "0\r\n");
    EXPECT_EQ(ScoreOf(c), "0");
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n0\r\n");
}

// record.dat exists, so start-up has no need to create it and the fault strikes at the reset. The
// exit code must differ from 0, a normal quit, and from 125, a script that ran out.
TEST(HighScore, ResetFaultEndsWithRunTimeError) {
    SimCase c;
    c.Put("record.dat", "5,");
    SimResult r = c.Run("key CtrlR\n", {"--fault", "create:record.dat:5"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, 125);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(c.Get("record.dat"), "5,");
}
