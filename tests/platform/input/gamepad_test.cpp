// A game pad on every screen, through the simulated PC: each button is the key it stands for, a held
// direction repeats like a held key, and what the pad does not map, or a pad pulled out, gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

struct Screen {
    const char* name;
    const char* ini;     // the settings file: a bad one brings up the repair question
    const char* reach;   // the script lines that lead there (the pad is connected before them)
    const char* after;   // the lines that look at what the key did
};

const Screen kMainMenu = {"main menu", "1\r\n1\r\n", "", "screenshot shot.png\n"};
const Screen kHelp = {"help viewer", "1\r\n1\r\n", "key n\n", "screenshot shot.png\n"};
const Screen kNewGame = {"new-game menu", "1\r\n1\r\n", "key Down\nkey H\n", "screenshot shot.png\n"};
// The credits never wait for input: the pad is pressed two seconds into them.
const Screen kCredits = {"credits", "1\r\n0\r\n", "key End\nkey Enter\nwait 2000\n", ""};
const Screen kRepair = {"repair question", "x\r\n", "", "screenshot shot.png\n"};

struct Run {
    SimResult result;
    std::string shot, ini, record;
};

Run RunOn(const Screen& s, const std::string& input) {
    SimCase c;
    c.Put("kvelin.ini", s.ini);
    Run run;
    run.result = c.Run(std::string("pad connect\n") + s.reach + input + s.after);
    run.shot = c.Get("shot.png");
    run.ini = c.Get("kvelin.ini");
    run.record = c.Get("zaznam.spk");
    return run;
}

std::string Press(const std::string& button) { return "pad press " + button + "\npad release " + button + "\n"; }

// The pad's run and the keyboard's run left the same traces (keys, frames, tones, at the same
// virtual times), pictures and files.
void ExpectSameRun(const Screen& s, const std::string& padInput, const std::string& keyInput) {
    Run pad = RunOn(s, padInput), keys = RunOn(s, keyInput);
    std::string what = std::string(s.name) + ": " + padInput + " against " + (keyInput.empty() ? "nothing\n" : keyInput);
    EXPECT_EQ(pad.result.exitCode, keys.result.exitCode) << what << pad.result.err;
    EXPECT_EQ(pad.result.trace, keys.result.trace) << what;
    EXPECT_EQ(pad.result.out, keys.result.out) << what;
    EXPECT_EQ(pad.shot, keys.shot) << what;
    EXPECT_EQ(pad.ini, keys.ini) << what;
    EXPECT_EQ(pad.record, keys.record) << what;
}

std::vector<std::string> KeyTimes(const std::string& trace, const std::string& code) {
    std::vector<std::string> times;
    size_t at = 0;
    for (size_t end; (end = trace.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = trace.substr(at, end - at);
        size_t sp = line.find(' ');
        if (sp != std::string::npos && line.substr(sp + 1) == "key " + code) times.push_back(line.substr(0, sp));
    }
    return times;
}

}  // namespace

// The mapping, row by row, on every screen it plays: the pad's press and the key's are one run.
TEST(Gamepad, EveryButtonIsItsKeyOnTheGraphicsScreens) {
    struct Row {
        std::string pad, keys;
    };
    const std::vector<Row> rows = {
        {Press("Up"), "key Up\n"},
        {Press("Down"), "key Down\n"},
        {"pad stick 0 -1\npad centre\n", "key Up\n"},
        {"pad stick 0 1\npad centre\n", "key Down\n"},
        {Press("A"), "key Enter\n"},
        {Press("B"), "key Q\n"},
        {Press("Start"), "key Enter\n"},
        {Press("Back"), "key Esc\n"},
        {Press("LeftShoulder"), "key PgUp\n"},
        {Press("RightShoulder"), "key PgDn\n"},
    };
    for (const Screen* s : {&kMainMenu, &kHelp, &kNewGame})
        for (const Row& row : rows) ExpectSameRun(*s, row.pad, row.keys);
    // The credits stop for Enter (A, Start); the other keys leave them scrolling to their end.
    for (const Row& row : rows) ExpectSameRun(kCredits, row.pad, row.keys);
}

TEST(Gamepad, OnTheTextScreenOnlyAAndBAnswer) {
    ExpectSameRun(kRepair, Press("A"), "key A\n");
    ExpectSameRun(kRepair, Press("B"), "key N\n");
    // Everything else gives no key there: the question still waits.
    for (const char* button : {"Up", "Down", "Start", "Back", "LeftShoulder", "RightShoulder", "X", "Y", "Guide"})
        ExpectSameRun(kRepair, Press(button), "");
    ExpectSameRun(kRepair, "pad stick 0 1\npad centre\n", "");
}

TEST(Gamepad, ButtonsWithoutAKeyGiveNothing) {
    for (const char* button : {"X", "Y", "Guide", "Left", "Right", "LeftStick", "RightStick"})
        for (const Screen* s : {&kMainMenu, &kHelp, &kNewGame}) ExpectSameRun(*s, Press(button), "");
}

// Held 1.2 s: the step at once, the first repeat after 500 ms, then at the keyboard's pace of
// 10.9 a second, as a held Down does on the PC; nothing once it is let go.
TEST(Gamepad, AStickHeldRepeatsLikeAHeldKey) {
    for (const char* hold : {"pad stick 0 1\n", "pad press Down\n"}) {
        SimCase c;
        c.Put("kvelin.ini", "0\r\n0\r\n");
        SimResult r = c.Run(std::string("pad connect\n") + hold + "wait 1200\npad centre\npad release Down\nwait 1000\n");
        EXPECT_EQ(r.exitCode, 125) << r.err;
        EXPECT_EQ(KeyTimes(r.trace, "80"),
                  (std::vector<std::string>{"1776.000", "2276.000", "2367.743", "2459.486", "2551.229", "2642.972",
                                            "2734.715", "2826.458", "2918.201"}))
            << hold;
    }
}

TEST(Gamepad, ADiagonalOrAStickNearTheCentreGivesNothing) {
    const char* sticks[] = {"0.8 0.8", "-0.8 -0.8", "0.7 -0.7", "1 0", "-1 0", "0 0.4", "0.3 -0.3", "0.45 0.45"};
    for (const char* at : sticks) {
        SimCase c;
        SimResult r = c.Run(std::string("pad connect\npad stick ") + at + "\nwait 1000\npad centre\nwait 100\n");
        EXPECT_EQ(r.exitCode, 125) << at << r.err;
        EXPECT_TRUE(TraceEvents(r.trace, "key").empty()) << at;
    }
    // Pushed up with a little slant it still counts; let go from a diagonal it gives no step on the way.
    SimCase c;
    SimResult r = c.Run("pad connect\npad stick 0.2 -0.9\npad centre\npad stick 0.9 0.9\npad centre\nwait 100\n");
    EXPECT_EQ(TraceEvents(r.trace, "key"), (std::vector<std::string>{"key 0", "key 72"}));
}

TEST(Gamepad, ButtonsPressedTogetherGiveEachOnce) {
    SimCase c;
    c.Put("kvelin.ini", "0\r\n0\r\n");
    // In the help viewer: both shoulders down at once, held a second, let go.
    SimResult r = c.Run("pad connect\nkey n\npad press LeftShoulder\npad press RightShoulder\nwait 1000\n"
                        "pad release LeftShoulder\npad release RightShoulder\nwait 1000\n");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_EQ(TraceEvents(r.trace, "key"),
              (std::vector<std::string>{"key 110", "key 0", "key 73", "key 0", "key 81"}));
    // Two pads at once are two players' hands: each press counts.
    SimCase two;
    r = two.Run("pad connect\npad 1 connect\npad press A\npad 1 press A\nwait 100\n");
    EXPECT_EQ(TraceEvents(r.trace, "key"), (std::vector<std::string>{"key 13", "key 13"}));
}

// Pulled out while its stick is held in the help viewer: the repeats stop, the removal itself
// is no key, and the page stays as it was; the keyboard still works.
TEST(Gamepad, APadRemovedInTheHelpViewerChangesNothingElse) {
    auto run = [](const std::string& middle) {
        SimCase c;
        c.Put("kvelin.ini", "0\r\n0\r\n");
        c.Put("HELP.TXT", "Strana 1\r\n#End\r\nStrana 2\r\n#End\r\nStrana 3\r\n#End\r\n" + std::string(40, 'x') + "\r\n");
        SimResult r = c.Run("pad connect\nkey n\npad stick 0 1\nwait 300\n" + middle +
                            "wait 2000\nscreenshot shot.png\nkey q\nscreenshot menu.png\nkey k\n");
        return std::make_pair(r, c.Get("shot.png") + c.Get("menu.png"));
    };
    auto [removed, removedShots] = run("pad remove\n");
    auto [centred, centredShots] = run("pad centre\n");
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(TraceEvents(removed.trace, "pad"), (std::vector<std::string>{"pad 0 connected", "pad 0 removed"}));
    // One step down, no repeat: the same as letting the stick go.
    EXPECT_EQ(TraceEvents(removed.trace, "key"), TraceEvents(centred.trace, "key"));
    EXPECT_EQ(TraceEvents(removed.trace, "key"),
              (std::vector<std::string>{"key 110", "key 0", "key 80", "key 113", "key 107"}));
    EXPECT_EQ(removedShots, centredShots);
}
