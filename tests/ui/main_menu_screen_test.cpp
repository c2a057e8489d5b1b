// The main menu as drawn: backdrop, highlight, pointer shape, title, labels, help line and mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/support/ui_case.h"

namespace {

struct PixelCase {
    int x, y, colour;
};

TEST(MainMenuScreen, BackdropFramesAndCheckerboard) {
    SimCase c;
    PutSettings(c, 0, 0);
    const std::vector<PixelCase> cases = {
        {0, 0, 9},     {639, 0, 9},   {0, 479, 9},   {639, 479, 9},    // outer border, light blue
        {1, 1, 1},     {638, 1, 1},   {1, 478, 1},   {638, 478, 1},    // inner border, blue
        {2, 2, 8},     {3, 2, 0},     {320, 2, 8},   {320, 3, 0},      // x + y even is dark grey
        {20, 100, 8},  {21, 100, 0},  {600, 477, 0}, {601, 477, 8},
        {0, 240, 9},   {639, 240, 9}, {1, 240, 1},   {638, 240, 1},
    };
    ProbeScript s;
    std::vector<int> groups;
    for (const PixelCase& p : cases) groups.push_back(s.Pixel(p.x, p.y));
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(s.At(r.trace, groups[i]), cases[i].colour) << "at " << cases[i].x << ", " << cases[i].y;
}

// Each step of keys or pointer moves leads to a selection; only that row carries the frame.
TEST(MainMenuScreen, HighlightFrameFollowsSelection) {
    struct Step {
        std::vector<std::string> lines;
        int selection;
    };
    const std::vector<Step> steps = {
        {{}, 1},
        {{"key Down"}, 2},
        {{"key Down"}, 3},
        {{"key Up"}, 2},
        {{"key End"}, 6},
        {{"key Down"}, 1},   // wraps round to the top
        {{"key Up"}, 6},     // and to the bottom
        {{"key Home"}, 1},
        {{"key Left"}, 1},   // scan code 75 is not "K"
        {{"key PgDn"}, 1},
        {{"key End", "key Up"}, 5},
        {{"key Up"}, 4},     // scan code 72 is not "H"
        {{"key F1"}, 4},
        {{"mouse 200 245", "key Down"}, 3},  // the row under the pointer first, then the key
        {{"mouse 300 427"}, 3},              // a move alone is no event
        {{"key Right"}, 6},
        {{"mouse 600 300", "key Space"}, 6}, // an unknown key off the rows changes nothing
    };
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    std::vector<std::vector<int>> tops, lefts;
    for (const Step& st : steps) {
        for (const std::string& l : st.lines) s.Line(l);
        std::vector<int> t, l;
        for (int row = 1; row <= 6; ++row) {
            int top = 188 + 40 * (row - 1);
            t.push_back(s.Box(90, top, 455, top));
            l.push_back(s.Box(90, top, 90, top + 39));
        }
        tops.push_back(t);
        lefts.push_back(l);
    }
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (int row = 1; row <= 6; ++row) {
            auto top = s.Histogram(r.trace, tops[i][row - 1]);
            auto left = s.Histogram(r.trace, lefts[i][row - 1]);
            if (row == steps[i].selection) {
                EXPECT_EQ(top[7], 366) << "step " << i << ": the top line of row " << row;
                EXPECT_EQ(left[7], 40) << "step " << i << ": the left line of row " << row;
            } else {
                EXPECT_LT(top[7], 20) << "step " << i << ": row " << row << " is framed but not selected";
            }
        }
    }
    // Up and Left were taken for no letter: the menu never left or quit.
    EXPECT_EQ(FindStep(CaseLogSteps(c), "Zapis konfigurace"), -1);
}

TEST(MainMenuScreen, PointerIsAHandExactlyOverTheItems) {
    const std::vector<PixelCase> moves = {
        // x, y, and 1 for the hand, 0 for the arrow
        {90, 200, 1},  {89, 200, 0},  {455, 200, 1}, {456, 200, 0},
        {300, 188, 1}, {300, 187, 0}, {300, 427, 1}, {300, 428, 0},
        {90, 188, 1},  {89, 187, 0},  {455, 427, 1}, {456, 428, 0},
    };
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    s.Pixel(0, 0);  // marks the time the menu first waits
    for (const PixelCase& m : moves) s.Line("mouse " + std::to_string(m.x) + " " + std::to_string(m.y));
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    double menuUp = FirstEventAt(r.trace, "pixel ");
    std::vector<std::string> shapes;
    for (const TraceLine& t : ParseTrace(r.trace))
        if (t.ms >= menuUp && t.event.compare(0, 13, "cursor shape ") == 0) shapes.push_back(t.event);
    ASSERT_EQ(shapes.size(), moves.size()) << r.trace;
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(shapes[i], moves[i].colour ? "cursor shape hand 4 0" : "cursor shape arrow 0 0")
            << "pointer at " << moves[i].x << ", " << moves[i].y;
}

TEST(MainMenuScreen, TitleLabelsValuesAndScoreInTheirColours) {
    SimCase c;
    PutSettings(c, 1, 0);
    c.Put("record.dat", "4711,Novak");
    ProbeScript s;
    int question = s.Box(318, 25, 348, 75);
    int title = s.Box(100, 15, 260, 50);
    int newGame = s.Box(100, 192, 200, 208);
    int sounds = s.Box(100, 312, 250, 328);
    int quit = s.Box(100, 392, 250, 408);
    int soundValue = s.Box(400, 312, 490, 328);
    int musicValue = s.Box(400, 352, 490, 368);
    int players = s.Box(400, 232, 490, 248);
    int hiLabel = s.Box(211, 140, 295, 160);
    int hiScore = s.Box(300, 140, 420, 160);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    EXPECT_GT(s.Histogram(r.trace, question)[9], 20) << "the question mark in light blue (137)";
    EXPECT_GT(s.Histogram(r.trace, title)[15], 50) << "the title in white";
    EXPECT_GT(s.Histogram(r.trace, newGame)[2], 30) << "item 1 in green";
    EXPECT_GT(s.Histogram(r.trace, sounds)[14], 30) << "item 4 in yellow";
    EXPECT_GT(s.Histogram(r.trace, quit)[4], 30) << "item 6 in red";
    EXPECT_GT(s.Histogram(r.trace, hiLabel)[3], 30) << "HiScore: in cyan";
    EXPECT_GT(s.Histogram(r.trace, hiScore)[5], 30) << "the score in magenta";
    // "ON" is narrower than "OFF", and "1" narrower than both.
    int on = s.RightmostX(r.trace, soundValue, 15), off = s.RightmostX(r.trace, musicValue, 15);
    int one = s.RightmostX(r.trace, players, 15);
    EXPECT_GT(on, 400);
    EXPECT_GT(off, on);
    EXPECT_GT(one, 400);
    EXPECT_LT(one, on);
}

// The strokes that turn the help line's bars into arrows, and the mark that must stay
// inside the frame.
TEST(MainMenuScreen, HelpArrowheadsSitOnTheBarsAndTheMarkEndsInside) {
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    const std::vector<PixelCase> heads = {
        {257, 465, 15}, {256, 466, 15}, {260, 466, 15}, {259, 465, 15},
        {268, 468, 15}, {267, 469, 15}, {265, 469, 15}, {264, 468, 15},
    };
    std::vector<int> g;
    for (const PixelCase& p : heads) g.push_back(s.Pixel(p.x, p.y));
    int bar1 = s.Box(258, 458, 258, 474);
    int bar2 = s.Box(266, 458, 266, 474);
    int mark = s.Box(540, 452, 637, 478);
    int edge = s.Box(638, 440, 639, 478);
    int help = s.Box(11, 458, 250, 474);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (size_t i = 0; i < heads.size(); ++i)
        EXPECT_EQ(s.At(r.trace, g[i]), 15) << "arrowhead pixel " << heads[i].x << ", " << heads[i].y;
    EXPECT_GE(s.Histogram(r.trace, bar1)[15], 5) << "a bar of the help line stands at x 258";
    EXPECT_GE(s.Histogram(r.trace, bar2)[15], 5) << "a bar of the help line stands at x 266";
    EXPECT_GT(s.Histogram(r.trace, mark)[6], 20) << "the maker's mark in brown";
    EXPECT_LT(s.RightmostX(r.trace, mark, 6), 630) << "the mark ends well before the frame";
    auto frame = s.Histogram(r.trace, edge);
    EXPECT_EQ(frame[1] + frame[9], 78) << "the frame beside the mark is untouched";
    EXPECT_GT(s.Histogram(r.trace, help)[15], 100) << "the help line in white";
}

}  // namespace
