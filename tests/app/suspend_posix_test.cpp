// A host that may end the program without a break asks it to save what the break would: the settings as set, quietly, and the run goes on as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/break_run.h"
#include "support/sim_run.h"

namespace {

// The trace without its suspend lines: what the run did, whatever it was asked.
std::string WithoutSuspend(const std::string& trace) {
    std::string out, line;
    for (size_t at = 0; at < trace.size();) {
        size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        line = trace.substr(at, end - at);
        if (line.size() < 8 || line.compare(line.size() - 8, 8, " suspend") != 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

struct Seen {
    std::string settings, log;
};

// Runs SCRIPT with the settings file INI; what kvelin.ini and kvelin.log hold at the gate.
SimResult RunSeeing(SimCase& c, const std::string& ini, const std::string& script, Seen& seen) {
    c.Put("kvelin.ini", ini);
    return RunGated(c, script, {{"held.png", [&](pid_t) {
                                    seen.settings = c.Get("kvelin.ini");
                                    seen.log = c.Get("kvelin.log");
                                }}});
}

}  // namespace

TEST(Suspend, InTheMainMenuSavesTheSettingsAsSetAndTheRunGoesOn) {
    // Sounds turned on in the menu; the suspend writes them, then the run goes on to Down and K.
    const std::string before = "key Down\nkey Down\nkey Down\nkey Enter\n";
    const std::string after = "screenshot held.png\nkey Down\nscreenshot next.png\nkey k\n";
    SimCase asked, plain;
    Seen seenAsked, seenPlain;
    SimResult a = RunSeeing(asked, "0\r\n1\r\n", before + "suspend\n" + after, seenAsked);
    SimResult p = RunSeeing(plain, "0\r\n1\r\n", before + after, seenPlain);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(p.exitCode, 0) << p.err;
    EXPECT_EQ(seenAsked.settings, "1\r\n1\r\n");
    EXPECT_EQ(seenPlain.settings, "0\r\n1\r\n");
    // Nothing in the run log, and every screen, tone and step of the run as without it.
    EXPECT_EQ(seenAsked.log, seenPlain.log);
    EXPECT_EQ(WithoutSuspend(a.trace), p.trace);
    EXPECT_EQ(asked.Get("kvelin.log"), plain.Get("kvelin.log"));
    EXPECT_EQ(asked.Get("kvelin.ini"), plain.Get("kvelin.ini"));
}

TEST(Suspend, BeforeTheSettingsAreLoadedOrWhileTheyAreRepairedWritesNothing) {
    // The repair question of the first pass: the settings were never loaded, and the file is open.
    SimCase c;
    Seen seen;
    SimResult r = RunSeeing(c, "1\r\nbad\r\n", "suspend\nscreenshot held.png\nkey n\n", seen);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(seen.settings, "1\r\nbad\r\n");
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\nbad\r\n");
}
