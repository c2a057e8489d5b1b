// The main cycle end to end: the order of its steps over passes, the game record, and its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/frame_expect.h"
#include "platform/cp852.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

// The main cycle's own steps, leaving out what the procedures it calls log.
const std::vector<std::string> kCycleSteps = {
    "Cteni konfigurace",          "Zobrazeni loga",        "Spusteni hlavniho menu", "Zapis konfigurace",
    "Zahajeni protokolovani hry", "Zapis poctu hracu do Zaznamu", "Vstup do menu Nova hra",
    "Navrat z menu Nova hra"};

std::vector<std::string> Only(const std::vector<std::string>& steps, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (auto& s : steps)
        if (Count(keep, s) > 0) out.push_back(s);
    return out;
}

// Main-menu keys that leave playerCount at n: Down to item 2, then Enter n - 1 times.
std::string PlayersScript(int n) {
    std::string s = "key Down\n";
    for (int i = 1; i < n; ++i) s += "key Enter\n";
    return s;
}

}  // namespace

TEST(MainCycle, StepsOfTwoPassesAndTheQuit) {
    SimCase c;
    SimResult r = c.Run(kNewGamePass + kNewGamePass + kQuickQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
    std::vector<std::string> pass2 = kCycleSteps;
    pass2.erase(pass2.begin() + 1);  // the logo step stands in the first pass only
    EXPECT_EQ(Only(steps, kCycleSteps),
              Concat(Concat(kCycleSteps, pass2), {"Cteni konfigurace", "Spusteni hlavniho menu"}));

    // The settings: loaded (and created) before the menu, saved after it.
    EXPECT_EQ(Between(steps, "Cteni konfigurace", "Zobrazeni loga"), kSettingsWrite);
    EXPECT_EQ(Between(steps, "Zapis konfigurace", "Zahajeni protokolovani hry"), kSettingsWrite);
    EXPECT_EQ(Between(steps, "Zahajeni protokolovani hry", "Zapis poctu hracu do Zaznamu"),
              std::vector<std::string>{});
    // The quit saves the settings after leaving graphics and ends the log.
    std::vector<std::string> tail = Between(steps, "Vypnuti grafiky", "");
    EXPECT_EQ(tail, Concat(kSettingsWrite, {"Konec programu ..."}));
    EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
}

TEST(MainCycle, GameRecordPlayerLines) {
    struct Case {
        int players;
        const char* line;
    };
    const Case cases[] = {
        {1, "# Hru začal hrát 1 hráč (dalších 9 ovládá počítač)"},
        {2, "# Hru začali hrát 2 hráči (dalších 8 ovládá počítač)"},
        {4, "# Hru začali hrát 4 hráči (dalších 6 ovládá počítač)"},
        {5, "# Hru začalo hrát 5 hráčů (dalších 5 ovládá počítač)"},
        {10, "# Hru začalo hrát 10 hráčů (dalších 0 ovládá počítač)"},
    };
    for (const Case& k : cases) {
        SimCase c;
        SimResult r = c.Run(PlayersScript(k.players) + kNewGamePass + kQuickQuit);
        ASSERT_EQ(r.exitCode, 0) << k.players << r.err;
        EXPECT_EQ(c.Get("zaznam.spk"),
                  Utf8ToCp852(std::string(k.line) + "\r\n# Hlavní hráč ukončil hru bez jejího započetí !\r\n"))
            << k.players;
    }
}

TEST(MainCycle, GameRecordHoldsTheLastPassOnly) {
    SimCase c;
    c.Put("zaznam.spk", "an older record that is longer than the new one will be, by far\r\n\r\n\r\n");
    // Three players in the first pass, then the count goes on to four in the second.
    SimResult r = c.Run(PlayersScript(3) + kNewGamePass + "key Down\nkey Enter\n" + kNewGamePass + kQuickQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(c.Get("zaznam.spk"),
              Utf8ToCp852("# Hru začali hrát 4 hráči (dalších 6 ovládá počítač)\r\n"
                          "# Hlavní hráč ukončil hru bez jejího započetí !\r\n"));
}

TEST(MainCycle, QuitWithoutNewGameLeavesNoGameRecord) {
    SimCase c;
    ASSERT_EQ(c.Run(kQuickQuit).exitCode, 0);
    EXPECT_FALSE(c.Exists("zaznam.spk"));
}

TEST(MainCycle, UntestedGameRecordFaultEndsWithRunTimeError) {
    for (const char* fault : {"create:zaznam.spk:5", "write:ZAZNAM.SPK:101"}) {
        SimCase c;
        SimResult r = c.Run(kNewGamePass + kQuickQuit, {"--fault", fault});
        EXPECT_NE(r.exitCode, 0) << fault;
        EXPECT_NE(r.exitCode, 125) << fault << ": the program went on";
        EXPECT_FALSE(r.err.empty()) << fault << ": no run-time error report";
        // The log is written out and ends with the step that was under way.
        std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), std::string(fault[0] == 'c' ? "Zahajeni protokolovani hry"
                                                            : "Zapis poctu hracu do Zaznamu"))
            << fault;
        EXPECT_EQ(c.Get("kvelin.log"), LogOf(steps));
    }
}
