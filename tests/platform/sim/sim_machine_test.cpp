// The simulated PC's clock and script engine as the platform meets them: idle points, waits,
// mouse actions, and the runs that end by themselves.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/dosfiles.h"
#include "platform/keyboard.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/mouse.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"
#include "platform/timer.h"
#include "support/sim_run.h"

namespace {

// Resets the simulator before loading, so the clock starts at 0 and the tests can check absolute
// times. A failed ASSERT_TRUE returns from Load only; the calling test goes on.
void Load(const std::string& script) {
    SimResetForTests();
    std::string error;
    ASSERT_TRUE(SimLoadScript(script, error)) << error;
}

// Empties the keyboard buffer as it reads, so a later call returns just the keys that arrived in
// between. An extended key would show as a zero character followed by its scan code.
std::string Drain() {
    std::string s;
    while (!KbdEmpty()) s += static_cast<char>(KbdPop());
    return s;
}

}  // namespace

TEST(SimMachine, OneInputActionPerIdlePointAndNoTimeSpent) {
    Load("key a\nkey b\nwait 10\nkey c");
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    EXPECT_EQ(BkNowUs(), 0u) << "input ends an idle wait at once";
    EXPECT_EQ(Drain(), "a");
    // A busy wait is no idle point: the next key waits for the program to idle again.
    BkWait(5 * kRefreshUs);
    EXPECT_EQ(BkNowUs(), 5 * kRefreshUs);
    EXPECT_EQ(Drain(), "");
    BkWaitForUser(6 * kRefreshUs, UINT64_MAX);
    EXPECT_EQ(BkNowUs(), 5 * kRefreshUs);
    EXPECT_EQ(Drain(), "b");
}

TEST(SimMachine, KeysAfterAWaitArriveDuringBusyWaits) {
    Load("wait 100\nkey x\nkey y");
    BkWait(50000);
    EXPECT_EQ(Drain(), "");
    // The wait ends inside this busy wait: the key arrives, and the wait still runs to its end.
    BkWait(200000);
    EXPECT_EQ(BkNowUs(), 200000u);
    EXPECT_EQ(Drain(), "x");
    EXPECT_EQ(TraceEvents(SimTraceText(), "key"), std::vector<std::string>{"key 120"});
    EXPECT_NE(SimTraceText().find("100.000 key 120\n"), std::string::npos) << SimTraceText();
    // The key after it still needs an idle point.
    BkPollInput();
    EXPECT_EQ(Drain(), "");
    BkWaitForUser(300000, UINT64_MAX);
    EXPECT_EQ(Drain(), "y");
}

TEST(SimMachine, AnIdleWaitEndsWhenTheScriptsWaitRunsOut) {
    Load("key a\nwait 250\nkey b\nkey c");
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    EXPECT_EQ(Drain(), "a");
    // The wait starts right after the key, so the next idle wait sleeps until 250 ms and no longer.
    BkWaitForUser(10000000, UINT64_MAX);
    EXPECT_EQ(BkNowUs(), 250000u);
    EXPECT_EQ(Drain(), "b");
}

TEST(SimMachine, ScreenshotsAndPixelsRunAtOnceAtTheNextIdlePoint) {
    Load("key a\npixel 3 4\npixel 5 6\nkey b");
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    EXPECT_TRUE(TraceEvents(SimTraceText(), "pixel").empty()) << "the program has not answered the key yet";
    BkWaitForUser(2 * kRefreshUs, UINT64_MAX);
    EXPECT_EQ(TraceEvents(SimTraceText(), "pixel").size(), 2u);
    EXPECT_EQ(Drain(), "ab");
}

TEST(SimMachine, HoldKeepsTheButtonDownForItsTime) {
    Load("mouse 100 50\nhold 250\nmouse 5 5");
    int x, y, held;
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    MouseDevState(x, y, held);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    uint64_t pressedAt = BkNowUs();
    MouseDevState(x, y, held);
    EXPECT_EQ(held, 1);
    BkWait(pressedAt + 249000);
    MouseDevState(x, y, held);
    EXPECT_EQ(held, 1);
    BkWait(pressedAt + 251000);
    MouseDevState(x, y, held);
    EXPECT_EQ(held, 0);
}

TEST(SimMachine, ButtonsAndClickReachTheMouseDevice) {
    Load("buttons 2\nbuttons 3\nrelease\npress\nclick");
    int x, y, held;
    int expected[] = {2, 3, 0, 1, 0};
    for (int want : expected) {
        BkWaitForUser(BkNowUs() + kRefreshUs, UINT64_MAX);
        MouseDevState(x, y, held);
        EXPECT_EQ(held, want);
    }
}

TEST(SimMachine, AClickIsSeenByTheNextWaitingTurn) {
    // The last wait keeps the script from being used up. Without it the third waiting turn would
    // find nothing left to run, and the simulator would end the whole test process with code 125.
    Load("wait 20\nclick\nwait 1000");
    int buttons = 0;
    ASSERT_TRUE(MouseReset(buttons));
    // The first waiting turn idles to the next refresh and takes whatever earlier tests left.
    EXPECT_FALSE(KeyPressed());
    MouseButtons();
    EXPECT_EQ(BkNowUs(), kRefreshUs);
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(MouseButtons(), 1);
    // The script's wait counts from clock 0, so the click falls at 20 ms and ends the second
    // waiting turn there.
    EXPECT_EQ(BkNowUs(), 20000u);
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(MouseButtons(), 0) << "a click counts once";
}

TEST(SimMachine, NoMouseDriverWithNoMouse) {
    SimResetForTests();
    EXPECT_TRUE(BkMousePresent());
    // The option is looked at on each query, so the answer changes without another reset.
    simOptions.mouse = false;
    EXPECT_FALSE(BkMousePresent());
}

TEST(SimMachine, ReadKeyAndDelayRunOnTheVirtualClock) {
    Load("type hi\nwait 1000\nkey Esc");
    EXPECT_EQ(ReadKey(), 'h');
    EXPECT_EQ(ReadKey(), 'i');
    uint64_t before = BkNowUs();
    Delay(500);
    EXPECT_EQ(BkNowUs() - before, 500000u);
    EXPECT_EQ(ReadKey(), 27);
    // The script's wait runs from the typing of "hi" at clock 0. Delay used up 500 ms of it, so
    // ReadKey waits the other 500 ms and Esc arrives at 1000 ms, not at 1500.
    EXPECT_EQ(BkNowUs(), 1000000u);
}

// The runs that end by themselves: the script used up, the time cap, a program that spins.
class SimStops : public ::testing::Test {
protected:
    // A folder of the case's own (the same one where a death test runs again in a new process).
    std::string folder = MakeCaseDirectory();
    std::string trace = folder + "/trace.txt";
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Start(const std::string& script) {
        Load(script);
        std::string error;
        ASSERT_TRUE(SimOpenTrace(trace, error)) << error;
    }
};

TEST_F(SimStops, AnEmptyScriptEndsAtTheFirstIdlePoint) {
    EXPECT_EXIT(
        {
            Start("");
            BkEvent("graphics on");
            BkWaitForUser(kRefreshUs, UINT64_MAX);
        },
        ::testing::ExitedWithCode(125),
        "^kvelin-sim: script used up while the program waits for input \\(at 0 ms\\)\n$");
    EXPECT_EQ(ReadWholeFile(trace), "0.000 graphics on\n0.000 exit 125\n");
}

TEST_F(SimStops, TheLastKeyIsAnsweredBeforeTheRunEnds) {
    EXPECT_EXIT(
        {
            Start("key a\nwait 1500");
            BkWaitForUser(kRefreshUs, UINT64_MAX);
            BkEvent(KbdEmpty() ? "no key" : "got the key");
            for (;;) BkWaitForUser(BkNowUs() + kRefreshUs, UINT64_MAX);
        },
        ::testing::ExitedWithCode(125), "\\(at 1500 ms\\)");
    EXPECT_EQ(TraceEvents(ReadWholeFile(trace)),
              (std::vector<std::string>{"key 97", "got the key", "exit 125"}));
}

TEST_F(SimStops, TheOpenLogIsOnDiskWhenTheScriptRunsOut) {
    std::string log = folder + "/log.txt";
    EXPECT_EXIT(
        {
            Start("");
            TextFile f;
            Assign(f, log);
            if (Rewrite(f) != 0 || WriteLn(f, "krok 1") != 0) std::_Exit(9);
            BkWaitForUser(kRefreshUs, UINT64_MAX);
        },
        ::testing::ExitedWithCode(125), "script used up");
    EXPECT_EQ(ReadWholeFile(log), "krok 1\r\n");
}

// The long wait keeps the script from running out first, so it is the cap that ends the run: five
// delays of 100 ms reach it, and the trace must say exactly 500.000.
TEST_F(SimStops, TheTimeCapEndsABusyProgram) {
    EXPECT_EXIT(
        {
            Start("wait 100000");
            simOptions.maxTimeMs = 500;
            for (;;) Delay(100);
        },
        ::testing::ExitedWithCode(124), "^kvelin-sim: virtual time cap of 500 ms passed\n$");
    std::string t = ReadWholeFile(trace);
    EXPECT_NE(t.find("500.000 exit 124\n"), std::string::npos) << t;
}

// Polling spends no virtual time, so the clock stays at 0 and the time cap could never be reached.
// The simulator has to notice the spinning itself, and it uses the same code 124.
TEST_F(SimStops, AProgramThatPollsWithoutTimePassingIsStopped) {
    EXPECT_EXIT(
        {
            Start("key a");
            for (;;) BkPollInput();
        },
        ::testing::ExitedWithCode(124), "polls without time passing \\(at 0 ms\\)");
}

TEST_F(SimStops, ExitTracesItsCodeOnce) {
    EXPECT_EXIT(
        {
            Start("");
            BkExit(3);
        },
        ::testing::ExitedWithCode(3), "");
    // Comparing the whole file, and not searching in it, is what shows that the exit line is
    // written once. The empty pattern above accepts whatever stderr holds.
    EXPECT_EQ(ReadWholeFile(trace), "0.000 exit 3\n");
}
