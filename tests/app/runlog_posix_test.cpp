// The run log is on disk as it is written: a run killed outright leaves every step up to the
// one that was under way, each before it with its OK!.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/break_run.h"
#include "app/support/frame_expect.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

const std::string kHelp = "Prvni radek napovedy\r\nDruhy radek napovedy\r\n";

struct KillPoint {
    const char* name;
    std::string reach;    // the script up to the screen where the run is killed
    std::string underWay;  // the step that screen is in: the log's last, open line
};

}  // namespace

TEST(RunLog, KilledOutrightKeepsEveryStepUpToTheOneUnderWay) {
    const std::vector<KillPoint> points = {
        {"main menu", "", "Nakresleni menu pozadi"},
        {"new-game menu", "key h\n", "Kresli se pozadi a polozky pro menu Nova hra"},
        {"help viewer", "key n\n", "Cekani na stisk klavesy"},
    };
    for (const KillPoint& p : points) {
        SCOPED_TRACE(p.name);
        // The same steps of a run that ends normally at that screen, by a break.
        SimCase whole;
        whole.Put("kvelin.ini", "0\r\n0\r\n");
        whole.Put("HELP.TXT", kHelp);
        SimResult ended = RunWithSignal(whole, p.reach + "screenshot " + kGateShot + "\nwait 50\nkey Esc\n", SIGTERM);
        ASSERT_EQ(ended.exitCode, 128 + SIGTERM) << ended.err;
        std::vector<std::string> expected = LogSteps(whole.Get("kvelin.log"));
        auto cut = std::find(expected.begin(), expected.end(), "Vypnuti grafiky");
        ASSERT_NE(cut, expected.end());
        expected.erase(cut, expected.end());

        SimCase c;
        c.Put("kvelin.ini", "0\r\n0\r\n");
        c.Put("HELP.TXT", kHelp);
        SimResult r = RunWithSignal(c, p.reach + "screenshot " + kGateShot + "\nwait 50\nkey Esc\n", SIGKILL);
        ASSERT_EQ(r.exitCode, 1000 + SIGKILL) << "the run was not killed: " << r.err;
        const std::string log = c.Get("kvelin.log");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.back(), p.underWay);
        EXPECT_EQ(log, LogOf(expected));
        EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
    }
}
