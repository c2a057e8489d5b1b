// Pacing of the polling loops, click and hold sampling, frames, delays and breaks, in virtual time.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/bgi_images.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/input/gamepad.h"
#include "platform/input/mousedrv.h"
#include "platform/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/machine/machine_reset.h"
#include "platform/mouse.h"
#include "platform/sim/sim.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

class Pacing : public ::testing::Test {
protected:
    void SetUp() override {
        SimResetForTests();
        MachineResetForTests();
        ASSERT_GE(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), 0);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, " ");
        ASSERT_EQ(GraphResult(), grOk);
    }
    void TearDown() override { CloseGraph(); }

    void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(SimLoadScript(text, error)) << error;
    }
};

// One turn of a screen's waiting loop: until KeyPressed or (MouseButtons = 1).
bool WaitTurnEnds() {
    bool key = KeyPressed();
    return key || MouseButtons() == 1;
}

TEST_F(Pacing, AShortClickCountsOnceAndIsSeenByEveryCallOfThatPass) {
    int buttons = 0;
    ASSERT_TRUE(MouseReset(buttons));
    Script("click\nwait 100000\n");
    int turns = 0;
    while (!WaitTurnEnds()) ASSERT_LT(++turns, 100);
    EXPECT_EQ(MouseButtons(), 1) << "the screen asks again after its wait";
    int clicks = 0;
    for (int i = 0; i < 60; ++i) clicks += WaitTurnEnds() ? 1 : 0;
    EXPECT_EQ(clicks, 0) << "the released button is not seen again";
}

TEST_F(Pacing, AHeldButtonRepeatsAfterHalfASecondThenEvery125Milliseconds) {
    int buttons = 0;
    ASSERT_TRUE(MouseReset(buttons));
    Script("hold 950\nwait 100000\n");
    std::vector<uint64_t> reports;
    uint64_t start = BkNowUs();
    while (BkNowUs() - start < 1500000) {
        if (WaitTurnEnds()) reports.push_back(BkNowUs());
    }
    // The press, its first repeat at 500 ms, then three more 125 ms apart, each at the first
    // turn after it is due.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_GE(reports[1] - reports[0], 500000u);
    EXPECT_LT(reports[1] - reports[0], 500000u + kRefreshUs);
    for (size_t i = 2; i < reports.size(); ++i) {
        EXPECT_GE(reports[i] - reports[i - 1], 125000u);
        EXPECT_LT(reports[i] - reports[i - 1], 125000u + kRefreshUs);
    }
}

TEST_F(Pacing, WithoutADriverTheButtonsNeverGiveOne) {
    Script("click\nwait 100000\n");
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(WaitTurnEnds());
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(MouseY(), 0);
}

TEST_F(Pacing, AChangedPictureIsShownOnceThenTheLoopIdlesARefreshATurn) {
    Script("wait 100000\n");
    WaitTurnEnds();  // shows what InitGraph left
    PutPixel(10, 10, 14);
    uint64_t frames = FramesPresented();
    WaitTurnEnds();
    EXPECT_EQ(FramesPresented(), frames + 1);
    uint64_t before = BkNowUs();
    for (int i = 0; i < 10; ++i) WaitTurnEnds();
    EXPECT_EQ(FramesPresented(), frames + 1) << "nothing new, nothing shown";
    uint64_t elapsed = BkNowUs() - before;
    EXPECT_GE(elapsed, 9 * kRefreshUs);
    EXPECT_LE(elapsed, 11 * kRefreshUs);
}

// Turns of a waiting loop until one waits for the user: that wait as the pacing asked for it.
SimUserWait NextUserWait() {
    const uint64_t before = SimLastUserWaitForTests().count;
    for (int i = 0; i < 10 && SimLastUserWaitForTests().count == before; ++i) WaitTurnEnds();
    return SimLastUserWaitForTests();
}

// The deadline of a wait for the user comes from what the layers above registered: a held
// mouse button repeats at the next refresh, a pad's held direction when its repeat is due; the
// text screen's blinking ends it too, and a still graphics screen has no end of its own.
TEST_F(Pacing, AWaitForTheUserEndsWhereAHeldButtonAPadOrTheTextScreenNeedsIt) {
    Script("wait 10000000\n");
    int buttons = 0;
    ASSERT_TRUE(MouseReset(buttons));
    SimUserWait still = NextUserWait();
    ASSERT_GT(still.count, 0u);
    EXPECT_EQ(still.latestUs - still.refreshUs, 3600000000ull) << "a still graphics screen";

    MouseDevButtons(1);
    SimUserWait held = NextUserWait();
    EXPECT_EQ(held.latestUs, held.refreshUs) << "a held button repeats";
    MouseDevButtons(0);
    NextUserWait();

    PadConnect(7);
    PadButtonChange(7, PadButton::DpadDown, true);
    while (KeyPressed()) ReadKey();
    const uint64_t repeatDue = PadNextRepeatUs();
    ASSERT_LT(repeatDue, BkNowUs() + 3600000000ull);
    SimUserWait pad = NextUserWait();
    EXPECT_EQ(pad.latestUs, repeatDue) << "a pad's held direction";
    PadButtonChange(7, PadButton::DpadDown, false);
    while (KeyPressed()) ReadKey();

    RestoreCrtMode();
    SimUserWait text = NextUserWait();
    EXPECT_GT(text.latestUs, text.refreshUs) << "the text screen's wait runs to its next blink";
    EXPECT_LT(text.latestUs, text.refreshUs + 1000000) << "... and no further";
}

// A run that ends on the text screen shows its last lines, though graphics are still
// initialised (a refusal after RestoreCrtMode): the screen that outlives the run shows them.
TEST_F(Pacing, ARunEndedOnTheTextScreenShowsItsLastLinesWithGraphicsStillInitialised) {
    Script("wait 100000\n");
    RestoreCrtMode();
    WaitTurnEnds();
    ConWriteLn("Program prerusen chybou na zadost uzivatele");
    const uint64_t frames = FramesPresented();
    PaceRunEnd();
    EXPECT_EQ(FramesPresented(), frames + 1) << "the last lines go out as the run ends";
}

TEST_F(Pacing, EachClearedViewPortIsOneFrame) {
    Script("wait 100000\n");
    uint64_t frames = FramesPresented();
    uint64_t before = BkNowUs();
    for (int i = 0; i < 30; ++i) {
        ClearViewPort();
        PutPixel(i, 5, 15);
    }
    EXPECT_EQ(FramesPresented(), frames + 30);
    EXPECT_NEAR(static_cast<double>(BkNowUs() - before), 30.0 * kRefreshUs, kRefreshUs);
}

TEST_F(Pacing, DelayKeepsToTheMillisecond) {
    uint64_t before = BkNowUs();
    Delay(17);
    EXPECT_EQ(BkNowUs() - before, 17000u);
    Delay(777);
    EXPECT_EQ(BkNowUs() - before, 794000u);
    Delay(0);
    EXPECT_EQ(BkNowUs() - before, 794000u);
}

// A tone is timed by the Delay between its switches: a hold-up of the program's thread just
// before or after the Delay (a busy machine) is not added to it, a pause of five
// milliseconds or more is.
TEST_F(Pacing, ATonesSwitchesKeepToItsDelayThroughShortHoldUps) {
    struct Case {
        uint64_t before, after;  // microseconds lost between the switch and the Delay, and after it
        uint64_t heard;          // how far apart the two switches take effect
    };
    const Case cases[] = {
        {0, 0, 5000}, {400, 0, 5000}, {0, 1700, 5000}, {4999, 4999, 5000},
        {5000, 0, 10000}, {0, 6000, 11000}, {8000, 8000, 21000},
    };
    for (const Case& c : cases) {
        const uint64_t on = SpeakerSwitchTimeUs();
        BkWait(BkNowUs() + c.before);
        Delay(5);
        BkWait(BkNowUs() + c.after);
        const uint64_t off = SpeakerSwitchTimeUs();
        EXPECT_EQ(off - on, c.heard) << "held up " << c.before << " and " << c.after << " us";
        // The next switch, after work of its own, comes when it really comes: a tone started
        // there is not moved back onto the end of the last one.
        BkWait(BkNowUs() + 300);
        EXPECT_EQ(SpeakerSwitchTimeUs(), BkNowUs());
        BkWait(BkNowUs() + 20000);
    }
}

// Short Delays one after another just after a switch each take their whole time: only the
// first of them counts from the switch.
TEST_F(Pacing, DelaysInARowAfterASwitchEachTakeTheirTime) {
    struct Case {
        int ms, times;
        bool toneOn;  // the Delays time a tone, or a pause after one
    };
    const Case cases[] = {{1, 10, true}, {4, 5, true}, {2, 20, false}};
    for (const Case& c : cases) {
        Sound(440);
        if (!c.toneOn) NoSound();
        const uint64_t from = BkNowUs();
        for (int i = 0; i < c.times; ++i) Delay(c.ms);
        EXPECT_EQ(BkNowUs() - from, static_cast<uint64_t>(c.ms) * c.times * 1000) << c.ms << " ms x " << c.times;
        NoSound();
        BkWait(BkNowUs() + 20000);
    }
}

TEST_F(Pacing, KeysComeOutInOrderWithExtendedKeysAsTwoCodes) {
    Script("key a\nkey Home\nkey Enter\nwait 100000\n");
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(ReadKey());
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 71, 13}));
    EXPECT_FALSE(KeyPressed());
}

void QuitOnBreak() { Halt(0); }

TEST(Breaks, ASignalEndsTheProgramAtTheNextWaitWithItsOwnCode) {
    EXPECT_EXIT(
        {
            SimResetForTests();
            SetBreakHandler(QuitOnBreak);
            RequestBreak(15);
            Delay(10);
        },
        ::testing::ExitedWithCode(143), "");
}

TEST(Breaks, AClosedWindowEndsWithZero) {
    EXPECT_EXIT(
        {
            SimResetForTests();
            SetBreakHandler(QuitOnBreak);
            RequestBreak(0);
            KeyPressed();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Breaks, AFatalCodeInsideTheHandlerIsKept) {
    EXPECT_EXIT(
        {
            SimResetForTests();
            SetBreakHandler([] { Halt(2); });
            RequestBreak(2);
            KeyPressed();
        },
        ::testing::ExitedWithCode(2), "");
}

// The host's readings, stepping back and below the start, as the machine's clock gives them.
TEST_F(Pacing, TheMachineClockNeverGoesBackNorBeforeItsStart) {
    const std::vector<std::pair<int64_t, uint64_t>> readings = {
        {-5, 0}, {0, 0}, {1000, 1000}, {700, 1000}, {-3000000, 1000}, {1000, 1000}, {1200, 1200},
        {int64_t(1) << 40, uint64_t(1) << 40}, {INT64_MIN, uint64_t(1) << 40},
    };
    for (const auto& [host, machine] : readings) EXPECT_EQ(SteadyClockUs(host), machine) << "host reading " << host;
}

}  // namespace
