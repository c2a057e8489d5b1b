// Each break signal, raised by the simulated PC's script, in every screen and in the repair
// question: the program ends through its farewell with 128 + the signal, the log whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace {

struct Screen {
    const char* name;
    std::string ini;       // the settings file before the run
    std::string reach;     // the script that brings the program there
    std::string iniAfter;  // the settings file after the run
    std::string reached;   // a log step that shows the screen was reached
};

}  // namespace

TEST(Signals, EveryBreakSignalInEveryScreenEndsCleanly) {
    const std::vector<Screen> screens = {
        {"main menu", "1\r\n1\r\n", "", "1\r\n1\r\n", "Zobrazuje se text hlavniho menu"},
        {"new-game menu", "1\r\n0\r\n", "key h\n", "1\r\n0\r\n", "Vstup do menu Nova hra"},
        {"help viewer", "0\r\n1\r\n", "key n\n", "0\r\n1\r\n", "Cekani na stisk klavesy"},
        {"go-to prompt", "0\r\n1\r\n", "key n\nkey g\nkey 4\n", "0\r\n1\r\n", "Zadani hledaneho radku"},
        {"missing-help screen", "1\r\n1\r\n", "key n\n", "1\r\n1\r\n", "Kontrola pritomnosti napovedy"},
        {"credits", "0\r\n0\r\n", "key End\nkey Enter\nwait 500\n", "0\r\n0\r\n", "Zobrazuji se titulky"},
        // In the first repair question nothing has been loaded: the user's file stays as it was.
        {"repair question", "1\r\nbad\r\n", "", "1\r\nbad\r\n", "Osetrovani spatneho INI souboru"},
        {"repair question after an ignored key", "x\r\n1\r\n", "key x\n", "x\r\n1\r\n",
         "Osetrovani spatneho INI souboru"},
    };
    for (const Screen& s : screens) {
        for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(s.name) + ", signal " + std::to_string(sig));
            SimCase c;
            c.Put("kvelin.ini", s.ini);
            if (std::string(s.name) != "missing-help screen") c.Put("HELP.TXT", Lines(100, "Radek napovedy"));
            c.Put("credits.tex", Lines(300, "Titulek"));
            SimResult r = c.Run(s.reach + "signal " + std::to_string(sig) + "\n");
            EXPECT_EQ(r.exitCode, 128 + sig) << r.err;
            EXPECT_EQ(TraceEvents(r.trace, "break"), std::vector<std::string>{"break " + std::to_string(sig)});
            const std::string log = c.Get("kvelin.log");
            EXPECT_EQ(LogFault(log), "");
            EXPECT_EQ(OpenStep(log), "Konec programu ...");
            EXPECT_EQ(c.Get("kvelin.ini"), s.iniAfter);
            EXPECT_TRUE(Leftovers(c).empty());
            const std::vector<std::string> steps = LogSteps(log);
            EXPECT_NE(std::find(steps.begin(), steps.end(), s.reached), steps.end()) << "the screen was not reached";
            const std::vector<std::string> g = TraceEvents(r.trace, "graphics");
            ASSERT_FALSE(g.empty());
            EXPECT_EQ(g.back(), "graphics off");
        }
    }
}

// The script's signal is a bad line unless it is one that the host turns into a break.
TEST(Signals, OnlyBreakSignalsCanBeRaised) {
    for (const char* line : {"signal 9", "signal 0", "signal", "signal 2 3", "signal x"}) {
        SimCase c;
        SimResult r = c.Run(std::string(line) + "\n");
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.err.find("line 1: signal needs"), std::string::npos) << line << ": " << r.err;
    }
}
