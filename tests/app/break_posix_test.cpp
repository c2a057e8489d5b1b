// A signal ends the program as the main menu's quick quit does: graphics left, settings saved, log closed.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/break_run.h"
#include "app/support/frame_expect.h"
#include "platform/cp852.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

const std::string kGate = "screenshot " + kGateShot + "\nwait 50\nkey Esc\n";

}  // namespace

TEST(Break, SignalInTheMainMenuSavesTheSettingsAndQuits) {
    SimCase c;
    c.Put("kvelin.ini", "0\r\n1\r\n");
    // Sounds turned on in the menu but not saved yet; the break saves them.
    SimResult r = RunWithSignal(c, "key Down\nkey Down\nkey Down\nkey Enter\n" + kGate, SIGTERM);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n");
    EXPECT_TRUE(EndsWith(U8(r.out), kFarewell)) << U8(r.out);
    EXPECT_EQ(TraceEvents(r.trace, "break"), std::vector<std::string>{"break 15"});
    std::vector<std::string> g = TraceEvents(r.trace, "graphics");
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.back(), "graphics off");
    std::string log = c.Get("kvelin.log");
    std::vector<std::string> steps = LogSteps(log);
    EXPECT_EQ(Between(steps, "Vypnuti grafiky", ""), Concat(kSettingsWrite, {"Konec programu ..."}));
    EXPECT_EQ(log, LogOf(steps));
}

TEST(Break, SignalInTheNewGameMenuEndsTheSameWay) {
    SimCase c;
    SimResult r = RunWithSignal(c, "key h\n" + kGate, SIGINT);
    EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
    EXPECT_TRUE(EndsWith(U8(r.out), kFarewell)) << U8(r.out);
    std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
    EXPECT_EQ(Count(steps, "Vstup do menu Nova hra"), 1);
    EXPECT_EQ(Count(steps, "Navrat z menu Nova hra"), 0);
    // The game record keeps what the pass had written: the player line.
    EXPECT_EQ(c.Get("zaznam.spk"), Utf8ToCp852("# Hru začal hrát 1 hráč (dalších 9 ovládá počítač)\r\n"));
    EXPECT_EQ(Between(steps, "Vypnuti grafiky", ""), Concat(kSettingsWrite, {"Konec programu ..."}));
}

TEST(Break, SignalInTheFirstRepairQuestionKeepsTheUsersFile) {
    // The settings were never loaded: saving the start-up zeros would lose the good line.
    for (bool nolog : {false, true}) {
        SimCase c;
        c.Put("kvelin.ini", "1\r\nbad\r\n");
        SimResult r = RunWithSignal(c, kGate, SIGHUP, nolog ? std::vector<std::string>{"/nolog"}
                                                            : std::vector<std::string>{});
        EXPECT_EQ(r.exitCode, 128 + SIGHUP) << r.err;
        EXPECT_EQ(c.Get("kvelin.ini"), "1\r\nbad\r\n");
        EXPECT_TRUE(EndsWith(U8(r.out), kFarewell)) << U8(r.out);
        if (!nolog) {
            std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
            EXPECT_EQ(Between(steps, "Osetrovani spatneho INI souboru", ""),
                      (std::vector<std::string>{"Vypnuti grafiky", "Konec programu ..."}));
        }
    }
}

TEST(Break, SignalInALaterRepairQuestionSavesTheLoadedSettings) {
    SimCase c;
    c.Put("kvelin.ini", "1\r\n1\r\n");
    // The file is spoilt while the first pass is in the new-game menu, after its save; the
    // second pass's load then asks, and the break comes during that question.
    SimResult r = RunGated(c, "key h\nscreenshot spoil.png\nkey q\nscreenshot " + kGateShot + "\nwait 50\nkey Esc\n",
                           {{"spoil.png", [&](pid_t) { c.Put("kvelin.ini", "1\r\nbad\r\n"); }},
                            {kGateShot, [](pid_t sim) { kill(sim, SIGTERM); }}});
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    EXPECT_NE(U8(r.out).find("Opravit polozku[y] na 0?   A/N"), std::string::npos) << U8(r.out);
    // What the first pass loaded is saved over the spoilt file.
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n");
    std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
    EXPECT_EQ(Between(steps, "Osetrovani spatneho INI souboru", ""),
              Concat(Concat({"Vypnuti grafiky"}, kSettingsWrite), {"Konec programu ..."}));
}

namespace {

struct EndingCase {
    const char* name;
    std::string ini;
    bool credits;                      // a credits file to scroll
    std::string script;                // reaches the gate, where the signal comes
    std::vector<std::string> ending;   // the steps after the main menu's last backdrop
};

}  // namespace

// The program is already ending (the quit's sweep, the credits, the exit tune) when the break
// comes: the rest of the ending is cut short, and nothing of it is done twice.
TEST(Break, SignalWhileTheProgramEndsCutsTheEndingShortAndRepeatsNothing) {
    const std::string gate = "screenshot " + kGateShot + "\nwait 50\nkey Esc\n";
    const std::vector<EndingCase> cases = {
        {"quick quit's sweep", "1\r\n0\r\n", false, "key k\nwait 500\n" + gate,
         Concat(Concat({"Vypnuti grafiky"}, kSettingsWrite), {"Konec programu ..."})},
        {"credits", "0\r\n1\r\n", true, "key End\nkey Enter\nwait 500\n" + gate,
         Concat(Concat({"Zobrazuji se titulky", "Vypnuti grafiky"}, kSettingsWrite), {"Konec programu ..."})},
        // The tune comes after the quit has left graphics and saved the settings.
        {"exit tune", "0\r\n1\r\n", false, "key End\nkey Enter\nwait 150\n" + gate,
         Concat(Concat({"Zobrazuji se titulky", "Titulky jsou ukonceny", "Vypnuti grafiky"}, kSettingsWrite),
                {"Konec programu ..."})},
    };
    for (const EndingCase& e : cases) {
        SCOPED_TRACE(e.name);
        SimCase c;
        c.Put("kvelin.ini", e.ini);
        std::string credits;
        for (int i = 0; i < 300; ++i) credits += "Titulek\r\n";
        if (e.credits) c.Put("credits.tex", credits);
        SimResult r = RunWithSignal(c, e.script, SIGTERM);
        EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
        EXPECT_EQ(TraceEvents(r.trace, "break"), std::vector<std::string>{"break 15"});
        const std::string log = c.Get("kvelin.log");
        std::vector<std::string> steps = LogSteps(log);
        EXPECT_EQ(log, LogOf(steps));
        auto lastBackdrop = std::find(steps.rbegin(), steps.rend(), "Nakresleni menu pozadi");
        ASSERT_NE(lastBackdrop, steps.rend());
        EXPECT_EQ(std::vector<std::string>(lastBackdrop.base(), steps.end()), e.ending);
        EXPECT_EQ(c.Get("kvelin.ini"), e.ini);
        EXPECT_EQ(TraceEvents(r.trace, "graphics"), (std::vector<std::string>{"graphics on", "graphics off"}));
        // The farewell once, and no tone after the break: what was left of the ending is cut.
        const std::string out = U8(r.out);
        EXPECT_TRUE(EndsWith(out, U8(kFarewell))) << out;
        EXPECT_EQ(out.find("Dekuji"), out.rfind("Dekuji")) << out;
        std::vector<std::string> events = TraceEvents(r.trace);
        auto brk = std::find(events.begin(), events.end(), "break 15");
        ASSERT_NE(brk, events.end());
        for (auto it = brk; it != events.end(); ++it) EXPECT_NE(it->rfind("sound ", 0), 0u) << *it;
    }
}
