// The menus' tones as the speaker played them: pitch, length and gaps, and silence when off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/support/ui_case.h"

namespace {

constexpr double kSlack = 0.01;  // ms; the virtual clock is exact

struct Expected {
    int hz;
    double ms;
};

// The tones from fromMs on, each starting where the one before it ended plus the given gap.
void ExpectTones(const std::vector<Tone>& got, const std::vector<Expected>& want, const std::string& what,
                 const std::vector<double>& gapsBefore = {}) {
    ASSERT_GE(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].hz, want[i].hz) << what << ", tone " << i;
        EXPECT_NEAR(got[i].length, want[i].ms, kSlack) << what << ", tone " << i << " at " << got[i].hz << " Hz";
        if (i > 0) {
            double gap = i < gapsBefore.size() ? gapsBefore[i] : 0;
            EXPECT_NEAR(got[i].start - (got[i - 1].start + got[i - 1].length), gap, kSlack)
                << what << ", gap before tone " << i;
        }
    }
}

double KeyTime(const std::string& trace, int code, int nth = 1) {
    int seen = 0;
    for (const TraceLine& t : ParseTrace(trace))
        if (t.event == "key " + std::to_string(code) && ++seen == nth) return t.ms;
    return -1;
}

TEST(MenuSounds, PassTickAfterEveryRepaintButNotRightAfterAClick) {
    SimCase c;
    PutSettings(c, 1, 0);
    SimResult r = c.Run("key Down\nmouse 600 20\nclick\nkey Down\n");
    ASSERT_EQ(r.exitCode, 125) << r.err;
    std::vector<Tone> t = Tones(r.trace);
    // First pass, after Down, after the click (the click tone and no tick: the button is
    // still down when the next pass looks), after the last Down.
    ASSERT_EQ(t.size(), 4u) << r.trace;
    ExpectTones({t[0]}, {{20, 5}}, "first pass");
    ExpectTones({t[1]}, {{20, 5}}, "after Down");
    ExpectTones({t[2]}, {{500, 30}}, "the click");
    ExpectTones({t[3]}, {{20, 5}}, "after the last Down");
}

TEST(MenuSounds, EnterToneComesBeforeTheItemActs) {
    struct Case {
        int soundOn;
        std::string keys;
        std::vector<Expected> tones;  // after the last key, ticks left out
    };
    const std::vector<Case> cases = {
        {1, "key Down\nkey Enter\n", {{33, 30}}},                    // players
        {1, "key Down\nkey Down\nkey Down\nkey Enter\n", {{33, 30}}}, // sounds go off: the tone still comes
        {0, "key Down\nkey Down\nkey Down\nkey Enter\n", {}},         // sounds go on: silent
        {1, "key Enter\n", {{33, 30}}},                               // new game after the tone
        {1, "key H\n", {}},                                           // new game without one
    };
    for (const Case& k : cases) {
        SimCase c;
        PutSettings(c, k.soundOn, 0);
        SimResult r = c.Run(k.keys);
        ASSERT_EQ(r.exitCode, 125) << r.err;
        // The tones from the last key until the new-game menu (if any) starts ticking.
        double from = 0;
        for (const TraceLine& l : ParseTrace(r.trace))
            if (l.event.compare(0, 4, "key ") == 0) from = l.ms;
        std::vector<Tone> t = TonesWithoutTicks(r.trace, from);
        ASSERT_EQ(t.size(), k.tones.size()) << k.keys;
        ExpectTones(t, k.tones, k.keys);
    }
}

TEST(MenuSounds, CtrlRGivesTwoBlipsNinetyMillisecondsApart) {
    SimCase c;
    PutSettings(c, 1, 0);
    SimResult r = c.Run("key CtrlR\n");
    ASSERT_EQ(r.exitCode, 125) << r.err;
    std::vector<Tone> t = TonesWithoutTicks(r.trace, KeyTime(r.trace, 18));
    ASSERT_EQ(t.size(), 2u);
    ExpectTones(t, {{100, 10}, {100, 10}}, "Ctrl+R", {0, 90});
}

TEST(MenuSounds, QuickQuitSweepsFromSeventyToThirty) {
    SimCase c;
    PutSettings(c, 1, 0);
    SimResult r = c.Run("key K\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Tone> t = Tones(r.trace, KeyTime(r.trace, 'K'));
    std::vector<Expected> sweep;
    for (int f = 70; f >= 30; --f) sweep.push_back({f, 17});
    ASSERT_EQ(t.size(), sweep.size()) << "41 steps and nothing after them";
    ExpectTones(t, sweep, "quick quit");
    EXPECT_LT(t.back().start, FirstEventAt(r.trace, "graphics off")) << "the sweep plays in graphics";
}

TEST(MenuSounds, FullQuitSweepsFromHundredToTenWithTheLastNineStepsSilent) {
    SimCase c;
    PutSettings(c, 1, 0);
    c.Put("credits.tex", "");
    SimResult r = c.Run("key End\ncode 13 32\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // No pass tick comes between Enter and the credits, so nothing is left out here.
    std::vector<Tone> t = Tones(r.trace, KeyTime(r.trace, 13));
    std::vector<Expected> want = {{33, 30}};
    for (int f = 100; f >= 19; --f) want.push_back({f, 17});
    // Then the credits' one pass, stopped by the Space read in it.
    ASSERT_EQ(t.size(), want.size() + 1);
    ExpectTones(t, want, "full quit");
    ExpectTones({t.back()}, {{19000, 1}}, "the credits' tick");
    // 10 to 18 Hz play nothing but still take their 17 ms each; then the credits' 33 + 77 ms
    // and one frame at the least.
    double silence = t.back().start - (t[t.size() - 2].start + 17);
    EXPECT_GE(silence, 9 * 17 + 33 + 77 - kSlack);
    EXPECT_LE(silence, 9 * 17 + 33 + 77 + 2 * 16.667 + kSlack);
}

TEST(MenuSounds, ExitTunePlaysOnTheTextScreenWhenMusicIsOn) {
    for (int soundOn : {0, 1}) {
        SimCase c;
        PutSettings(c, soundOn, 1);
        c.Put("credits.tex", "Konec\r\n");
        SimResult r = c.Run("key End\ncode 13 27\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        double off = FirstEventAt(r.trace, "graphics off");
        ASSERT_GT(off, 0);
        std::vector<Tone> t = Tones(r.trace, off);
        ASSERT_EQ(t.size(), 7u) << "the tune alone, after graphics are closed";
        ExpectTones(t, {{320, 30}, {500, 40}, {250, 30}, {150, 35}, {100, 40}, {90, 50}, {50, 90}}, "exit tune",
                    {0, 0, 10, 0, 0, 0, 0});
        EXPECT_EQ(ParseTrace(r.trace).back().event, "exit 0");
    }
}

TEST(MenuSounds, QuickQuitHasNoTuneAndFullQuitNoneWithMusicOff) {
    for (const std::string& script : {std::string("key K\n"), std::string("key End\ncode 13 27\n")}) {
        SimCase c;
        PutSettings(c, 0, script == "key K\n" ? 1 : 0);
        c.Put("credits.tex", "Konec\r\n");
        SimResult r = c.Run(script);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(TraceEvents(r.trace, "sound ").size(), 0u) << script;
    }
}

// Sounds off: a long session through every screen makes no sound at all.
TEST(MenuSounds, SoundsOffMeansSilenceEverywhere) {
    SimCase c;
    PutSettings(c, 0, 0);
    c.Put("credits.tex", "Jedna\r\n\r\nDva\r\n");
    SimResult r = c.Run(
        "key Down\nkey Enter\nmouse 600 20\nclick\nkey CtrlR\nkey Up\n"
        "key H\nkey Down\nclick\nmouse 300 150\nclick\nkey x\nkey q\n"
        "mouse 600 20\nkey End\nkey Enter\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(TraceEvents(r.trace, "sound ").size(), 0u);
    EXPECT_NE(FindStep(CaseLogSteps(c), "Titulky jsou ukonceny"), -1);
}

TEST(MenuSounds, NewGameMenuTicksEveryPassAndClicksAtThreeHundred) {
    SimCase c;
    PutSettings(c, 1, 0);
    SimResult r = c.Run("key H\nkey Down\nmouse 600 20\nclick\nkey q\n");
    ASSERT_EQ(r.exitCode, 125) << r.err;
    double entered = KeyTime(r.trace, 'H');
    std::vector<Tone> t;
    for (const Tone& x : Tones(r.trace, entered))
        if (x.hz != 20) t.push_back(x);
    // H gives no tone. The first pass's tick, the tick after Down, the click with no tick
    // right after it, then q leaves.
    ASSERT_GE(t.size(), 3u);
    ExpectTones({t[0]}, {{30, 30}}, "first pass");
    ExpectTones({t[1]}, {{30, 30}}, "after Down");
    ExpectTones({t[2]}, {{300, 33}}, "click");
    if (t.size() > 3) {
        EXPECT_GT(t[3].start, KeyTime(r.trace, 'q')) << "no tick right after the click";
    }
}

}  // namespace
