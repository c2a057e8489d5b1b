// The credits scroller: how many passes it runs, what stops it, how its lines look, its hint,
// and a credits file that is missing or cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ui/support/ui_case.h"

namespace {

// A full quit with sounds on, so that each pass ends with its 19000 Hz tick; `after` comes
// in the same breath as the Enter, so that the credits find those codes waiting.
SimResult RunCredits(const SimCase& c, const std::string& credits, const std::string& after = "",
                     const std::vector<std::string>& options = {}) {
    PutSettings(c, 1, 0);
    c.Put("credits.tex", credits);
    return c.Run("key End\ncode 13" + after + "\n", options);
}

std::vector<double> TickTimes(const std::string& trace) {
    std::vector<double> t;
    for (const Tone& tone : Tones(trace))
        if (tone.hz == 19000) t.push_back(tone.start);
    return t;
}

std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Radek " + std::to_string(i + 1) + "\r\n";
    return s;
}

// The text moves up 5 pixels a pass and the last pass is the one in which the file's last
// line has reached y -55: ceil((466 + 22 n) / 5) + 1 passes for n lines.
int PassesFor(int lines) { return (466 + 22 * lines + 4) / 5 + 1; }

TEST(Credits, RunUntilTheWholeTextHasPassedOneFrameAPass) {
    struct Case {
        std::string name, text;
        int lines;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 1},
        {"one line, no line end", "Jen jeden", 1},
        {"three lines", "A\r\n\r\nB\r\n", 3},
        {"LF alone ends no line", "A\nB\nC\n", 1},
        {"Ctrl+Z ends the text", "A\r\nB\r\n\x1a" "C\r\nD\r\n", 2},
        {"255 lines", Lines(255), 255},
        {"256 lines", Lines(256), 256},
        {"300 lines", Lines(300), 300},
    };
    for (const Case& k : cases) {
        SimCase c;
        SimResult r = RunCredits(c, k.text);
        ASSERT_EQ(r.exitCode, 0) << k.name << "\n" << r.err;
        std::vector<double> ticks = TickTimes(r.trace);
        EXPECT_EQ(static_cast<int>(ticks.size()), PassesFor(k.lines)) << k.name;
        for (size_t i = 1; i < ticks.size(); ++i) {
            ASSERT_NEAR(ticks[i] - ticks[i - 1], 16.667, 0.01) << k.name << ": pass " << i << " is not one frame";
        }
        for (const Tone& t : Tones(r.trace)) {
            if (t.hz == 19000) {
                ASSERT_NEAR(t.length, 1, 0.01) << k.name;
            }
        }
    }
    EXPECT_EQ(PassesFor(1), 99);
}

// Beyond 1489 lines the lower lines lie below y 32767: the positions must be wide as well.
TEST(Credits, AVeryLongFileScrollsToItsEndToo) {
    SimCase c;
    SimResult r = RunCredits(c, Lines(1500), "", {"--max-time", "600000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(static_cast<int>(TickTimes(r.trace).size()), PassesFor(1500));
}

// Only the key read last in a pass counts, and only at the end of that pass.
TEST(Credits, StopKeysEndThePassInWhichTheyWereReadLast) {
    struct Case {
        std::string name, text, codes;
        int passes;
    };
    const std::string three = "Jedna\r\nDva\r\nTri\r\n";
    const std::vector<Case> cases = {
        {"Esc", "", " 27", 1},
        {"Enter", "", " 13", 1},
        {"Space", "", " 32", 1},
        {"Esc in the third pass", "", " 97 97 27", 3},
        {"Esc then a letter, one line a pass", "", " 27 97", 1},
        {"Esc then a letter in the same pass", three, " 27 97", PassesFor(3)},
        {"a letter then Esc in the same pass", three, " 97 27", 1},
        {"a letter only", "", " 120", PassesFor(1)},
        {"Up arrow", "", " 0 72", PassesFor(1)},
        {"F1, one code a pass", "", " 0 59 0 59", PassesFor(1)},
        {"Tab and Backspace", three, " 9 8", PassesFor(3)},
        // An extended key never stops them, even where its scan code reads as a stop key.
        {"Alt+D (0, 32), one code a pass", "", " 0 32", PassesFor(1)},
        {"Alt+] (0, 27) in one pass", three, " 0 27", PassesFor(3)},
        {"Alt+D then Enter", three, " 0 32 13", 1},
    };
    for (const Case& k : cases) {
        SimCase c;
        SimResult r = RunCredits(c, k.text, k.codes);
        ASSERT_EQ(r.exitCode, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(static_cast<int>(TickTimes(r.trace).size()), k.passes) << k.name;
        EXPECT_EQ(CaseLogSteps(c).back(), "Konec programu ...") << k.name;
    }
}

// The rows of a probed column that hold text, grouped into bands with their main colour.
struct Band {
    int top, bottom, colour;
};

std::vector<Band> Bands(const std::vector<int>& colours, int x1, int x2, int y1) {
    const int w = x2 - x1 + 1;
    std::vector<Band> bands;
    bool inBand = false;
    std::map<int, int> count;
    for (size_t row = 0; row * w < colours.size(); ++row) {
        std::map<int, int> here;
        for (int i = 0; i < w; ++i)
            if (int c = colours[row * w + i]; c != 0) ++here[c];
        int y = y1 + static_cast<int>(row);
        if (!here.empty()) {
            if (!inBand) {
                bands.push_back({y, y, 0});
                count.clear();
            }
            inBand = true;
            bands.back().bottom = y;
            for (auto [c, n] : here) count[c] += n;
        } else if (inBand) {
            inBand = false;
            int best = 0;
            for (auto [c, n] : count)
                if (best == 0 || n > count[best]) best = c;
            bands.back().colour = best;
        }
    }
    return bands;
}

TEST(Credits, EachLineIsStyledByTheLineBeforeIt) {
    SimCase c;
    PutSettings(c, 0, 0);
    c.Put("credits.tex", CrLfLines({"TITUL", "DRUHY", "", "SEKCE", "JMENO", "###", "PO ZNACCE", "", "", "DALSI"}));
    ProbeScript s;
    // With sounds off the credits begin at once; after about 63 passes the first line
    // stands near y 120 and the whole text is in the column.
    s.Line("key End").Line("key Enter").Line("wait 1180");
    int column = s.Box(290, 1, 350, 444);
    int left = s.Box(140, 1, 149, 444);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Band> bands = Bands(s.Colours(r.trace, column), 290, 350, 1);
    std::vector<int> colours;
    for (const Band& b : bands) colours.push_back(b.colour);
    // The first line as after "###"; white after a line; yellow after an empty one; "###"
    // itself an ordinary white line, and light red after it.
    EXPECT_EQ(colours, (std::vector<int>{12, 15, 14, 15, 15, 12, 14})) << "from the top of the column down";
    if (bands.size() == 7) {
        EXPECT_GT(bands[2].bottom - bands[2].top, bands[3].bottom - bands[3].top)
            << "a section line (Triplex, size 2) stands taller than a name (SansSerif, size 1)";
        EXPECT_EQ(bands[3].top - bands[1].top, 3 * 22) << "22 pixels from line to line (lines 2 and 5)";
    }
    EXPECT_EQ(s.Histogram(r.trace, left)[0], 10 * 444) << "nothing left of the column";
}

TEST(Credits, TheColumnClipsLongLinesAndTheHintShowsFromTheStart) {
    SimCase c;
    PutSettings(c, 0, 0);
    c.Put("credits.tex", CrLfLines({std::string(60, 'M'), "", std::string(60, 'W'), std::string(60, 'H')}));
    ProbeScript s;
    // About 10 passes in: the long lines are near the column's foot.
    s.Line("key End").Line("key Enter").Line("wait 300");
    int leftOut = s.Box(140, 380, 149, 444), rightOut = s.Box(490, 380, 499, 444);
    int leftIn = s.Box(150, 380, 159, 444), rightIn = s.Box(480, 380, 489, 444);
    int hint = s.Box(1, 445, 638, 479);
    int hintLeft = s.Box(1, 445, 319, 479), hintRight = s.Box(320, 445, 638, 479);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(s.Histogram(r.trace, leftOut)[0], 650);
    EXPECT_EQ(s.Histogram(r.trace, rightOut)[0], 650);
    EXPECT_GT(650 - s.Histogram(r.trace, leftIn)[0], 20) << "the long lines reach the column's edge";
    EXPECT_GT(650 - s.Histogram(r.trace, rightIn)[0], 20);
    auto h = s.Histogram(r.trace, hint);
    EXPECT_GT(h[12], 100) << "the hint in light red";
    EXPECT_GT(h[4], 100) << "and its red copy";
    EXPECT_EQ(h[12] + h[4] + h[0], 638 * 35) << "nothing else in the strip";
    // The hint is centred on the screen: both halves carry about as much of it.
    int l = s.Histogram(r.trace, hintLeft)[12], rt = s.Histogram(r.trace, hintRight)[12];
    EXPECT_GT(l, 100);
    EXPECT_GT(rt, 100);
    EXPECT_LT(std::abs(l - rt), (l + rt) / 5);
}

// A finger on the scrolling credits: the program's cursor shows where it touched, except on a
// touch screen with no mouse, which draws no cursor at all.
TEST(Credits, ATapLeavesTheCursorOnlyWhereAMouseIs) {
    for (bool touchScreen : {false, true}) {
        std::string shots[2];
        for (int withCursor = 0; withCursor < 2; ++withCursor) {
            SimCase c;
            PutSettings(c, 0, 0);
            c.Put("credits.tex", Lines(40));
            std::vector<std::string> options;
            if (!withCursor) options.push_back("--no-cursor");
            if (touchScreen) options.push_back("--touch-screen");
            SimResult r = c.Run("key End\nkey Enter\nwait 300\ntap 320 200\nwait 100\nscreenshot a.png\n", options);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            shots[withCursor] = c.Get("a.png");
            ASSERT_FALSE(shots[withCursor].empty());
        }
        EXPECT_EQ(shots[0] != shots[1], !touchScreen) << (touchScreen ? "a touch screen" : "a mouse");
    }
}

TEST(Credits, MissingOrUnreadableFileEndsThemAndTheQuitGoesOn) {
    struct Case {
        std::string name;
        bool present;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"missing", false, {}},
        {"access denied", true, {"--fault", "open:CREDITS.TEX:5"}},
        {"read error", true, {"--fault", "read:credits.tex:100"}},
    };
    for (const Case& k : cases) {
        SimCase c;
        PutSettings(c, 1, 0);
        if (k.present) c.Put("credits.tex", "Jedna\r\nDva\r\n");
        // Music on first, so that the save after the credits has something to keep.
        SimResult r = c.Run("key End\nkey Up\nkey Enter\nkey End\nkey Enter\n", k.options);
        ASSERT_EQ(r.exitCode, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(TickTimes(r.trace).size(), 0u) << k.name;
        auto steps = CaseLogSteps(c);
        int shown = FindStep(steps, "Zobrazuji se titulky");
        ASSERT_NE(shown, -1) << k.name;
        EXPECT_EQ(steps.at(shown + 1), "Titulky jsou ukonceny") << k.name;
        EXPECT_EQ(steps.at(shown + 2), "Vypnuti grafiky") << k.name;
        EXPECT_EQ(steps.back(), "Konec programu ...") << k.name;
        EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n") << k.name;
        EXPECT_EQ(Tones(r.trace, FirstEventAt(r.trace, "graphics off")).size(), 7u) << k.name << ": the tune";
        if (k.present) {
            EXPECT_EQ(c.Get("credits.tex"), "Jedna\r\nDva\r\n") << k.name;
        }
    }
}

// A host clock that steps back (one that is set, a virtual machine's) holds the machine's clock
// until it has caught up: the credits run all their passes, one frame each but the pass held,
// and end, also when the step goes back past the run's start.
TEST(Credits, AClockThatStepsBackHoldsThePassAndTheCreditsEnd) {
    const std::vector<int> steps = {500, 20000};
    for (int backMs : steps) {
        SimCase c;
        SimResult r = RunCredits(c, Lines(3), "\nwait 2700\nclock back " + std::to_string(backMs), {"--max-time", "120000"});
        ASSERT_EQ(r.exitCode, 0) << backMs << " ms back\n" << r.err;
        double steppedAt = FirstEventAt(r.trace, "clock back");
        ASSERT_GT(steppedAt, 0) << backMs;
        if (backMs == 20000) {
            ASSERT_LT(steppedAt, backMs) << "the step does not go back past the run's start";
        }
        std::vector<double> ticks = TickTimes(r.trace);
        ASSERT_EQ(static_cast<int>(ticks.size()), PassesFor(3)) << backMs;
        int held = 0;
        for (size_t i = 1; i < ticks.size(); ++i) {
            double pass = ticks[i] - ticks[i - 1];
            if (pass > 20) {
                ++held;
                EXPECT_NEAR(pass, backMs + 16.667, 17) << backMs << ": the held pass";
            } else {
                EXPECT_NEAR(pass, 16.667, 0.01) << backMs << ": pass " << i;
            }
        }
        EXPECT_EQ(held, 1) << backMs;
    }
}

}  // namespace
