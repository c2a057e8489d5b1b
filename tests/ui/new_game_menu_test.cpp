// The new-game menu: its panel, highlight and description, its keys and clicks, how it is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/support/ui_case.h"

namespace {

// Each test queues key presses, mouse moves and pixel reads in one script, runs the simulated
// program once, and checks the trace or logs afterwards. H opens the menu from the main screen,
// and both switches are set to 0 first. Group numbers taken while the script is built are
// exchanged for colours only after the run, so a probe shows the picture at its own place in the
// script. These scripts never quit the program, and the tests expect exit code 125. The offsets
// are each item's distance below the first: frames span y 69 to 128 plus the offset, so item 5, at
// 250, sits 70 below item 4 instead of 60.
constexpr int kOffsets[5] = {0, 60, 120, 180, 250};

TEST(NewGameMenu, PanelBordersShadowAndTitleBox) {
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    s.Line("key H");
    struct P {
        int x, y, colour;
    };
    const std::vector<P> points = {
        {168, 200, 9}, {169, 200, 3}, {170, 200, 1}, {171, 200, 8},   // left: light blue, cyan, blue, panel
        {470, 300, 9}, {469, 300, 3}, {468, 300, 1}, {467, 300, 8},   // right
        {300, 48, 9},  {300, 49, 3},  {300, 50, 1},  {300, 51, 8},    // top
        {300, 430, 9}, {300, 429, 3}, {300, 428, 1}, {300, 427, 8},   // bottom
        {475, 200, 0}, {300, 435, 0},                                 // the shadow's black outline
        {172, 45, 0},  {10, 10, 0},   {600, 300, 0},                  // cleared screen around it
    };
    // Group numbers are kept in the order of the points, so g[i] belongs to points[i] when the
    // colours are compared after the run.
    std::vector<int> g;
    for (const P& p : points) g.push_back(s.Pixel(p.x, p.y));
    // The strip fills the columns between the panel's outer border at x 470 and the outline at
    // 475; the bottom strip likewise lies between y 430 and 435.
    int rightStrip = s.Box(471, 60, 474, 420);
    int bottomStrip = s.Box(180, 431, 460, 434);
    int boxTop = s.Box(252, 4, 388, 4);
    int dotted = s.Box(252, 35, 388, 35);
    int title = s.Box(270, 7, 370, 32);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(s.At(r.trace, g[i]), points[i].colour) << points[i].x << ", " << points[i].y;
    for (int strip : {rightStrip, bottomStrip}) {
        // Indexing the histogram with a colour that never came up gives 0, so an absent colour
        // fails the check instead of throwing. The sum equal to the box size proves that no third
        // colour is in the strip.
        auto h = s.Histogram(r.trace, strip);
        EXPECT_GT(h[8], 0) << "the shadow's dots show in the strip";
        EXPECT_GT(h[0], 0) << "between the dots";
        EXPECT_EQ(h[8] + h[0], static_cast<int>(s.Colours(r.trace, strip).size()));
    }
    auto top = s.Histogram(r.trace, boxTop), dots = s.Histogram(r.trace, dotted);
    EXPECT_GT(top[15], 10) << "the thick patterned line";
    EXPECT_GT(top[0], 10) << "with its gaps";
    EXPECT_GT(dots[15], 0);
    EXPECT_GT(dots[0], 0) << "the inner line is dotted";
    auto t = s.Histogram(r.trace, title);
    EXPECT_GT(t[14], 15) << "the title in yellow";
    EXPECT_GT(t[1], 3) << "with its blue shadow";
}

TEST(NewGameMenu, ItemsShowTheirFacesAndEdges) {
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    s.Line("key H");
    std::vector<int> items;
    // Each box reaches 18 pixels above and below the item's middle, at y 90 plus its offset. For
    // item 1 that is y 72 to 108 and x 190 to 450, inside the highlight's frame lines, so the
    // frame doesn't add to the counts.
    for (int y : {90, 150, 210, 270, 340}) items.push_back(s.Box(190, y - 18, 450, y + 18));
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (int i = 0; i < 4; ++i) {
        auto h = s.Histogram(r.trace, items[i]);
        EXPECT_GT(h[15], h[4]) << "item " << i + 1 << " is white with a red edge";
        EXPECT_GT(h[4], 10) << "item " << i + 1;
    }
    auto back = s.Histogram(r.trace, items[4]);
    EXPECT_GT(back[4], back[15]) << "item 5 is red with a white edge";
    EXPECT_GT(back[15], 10);
}

TEST(NewGameMenu, HighlightFollowsKeysAndPointerAndKeepsItsCornersUnpainted) {
    struct Step {
        std::vector<std::string> lines;
        int selection;
    };
    // All steps run in one session, so each selection follows from the one before it. The pointer
    // positions test the edges: item 2 spans y 129 to 188, so 173, 188 is its bottom left corner,
    // and 465, 378 is the bottom right corner of item 5. Y 315 falls between item 4's last row,
    // 308, and item 5's first, 319.
    const std::vector<Step> steps = {
        {{"key H"}, 1},
        {{"key Down"}, 2},
        {{"key Up"}, 1},
        {{"key Up"}, 5},    // wraps to the last
        {{"key Down"}, 1},  // and back to the first
        {{"key End"}, 1},   // only the arrows move it
        {{"key Enter"}, 1},
        {{"mouse 300 250", "click"}, 4},
        {{"mouse 173 188", "key Down"}, 3},  // the pointer selects item 2, then Down
        {{"mouse 465 378", "key Esc"}, 5},
        {{"mouse 300 315", "click"}, 5},     // between items 4 and 5: nothing
        {{"mouse 600 20", "key x"}, 5},
    };
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    std::vector<std::vector<int>> frames;
    std::vector<std::vector<int>> corners;
    for (const Step& st : steps) {
        for (const std::string& l : st.lines) s.Line(l);
        std::vector<int> f;
        // Every item is probed in every step, so a frame left behind on an old selection is
        // noticed too. Two groups go in per item, which puts item n at indexes 2(n - 1) and 2(n -
        // 1) + 1.
        for (int o : kOffsets) {
            f.push_back(s.Box(174, 70 + o, 463, 70 + o));  // green
            f.push_back(s.Box(174, 69 + o, 464, 69 + o));  // light green
        }
        frames.push_back(f);
        // Selections count from 1 and offsets from 0. Only the selected item's frame has its
        // corners probed.
        int o = kOffsets[st.selection - 1];
        corners.push_back({s.Pixel(173, 69 + o), s.Pixel(465, 69 + o), s.Pixel(173, 128 + o),
                           s.Pixel(465, 128 + o), s.Pixel(173, 100 + o), s.Pixel(465, 100 + o),
                           s.Pixel(300, 128 + o), s.Pixel(464, 127 + o)});
    }
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (int item = 1; item <= 5; ++item) {
            auto green = s.Histogram(r.trace, frames[i][2 * (item - 1)]);
            auto light = s.Histogram(r.trace, frames[i][2 * (item - 1) + 1]);
            if (item == steps[i].selection) {
                // The inner row runs from x 174 to 463, 290 pixels, and the outer from 174 to 464,
                // 291 pixels, so equality means lines without a gap.
                EXPECT_EQ(green[2], 290) << "step " << i << " item " << item;
                EXPECT_EQ(light[10], 291) << "step " << i << " item " << item;
            } else {
                EXPECT_EQ(green[2] + light[10], 0) << "step " << i << ": item " << item << " is framed";
            }
        }
        // In probe order: the four outer corners keep the panel's 8, the middles of the left,
        // right and bottom edges are 10, and the inner frame's bottom right corner is 2.
        const std::vector<int> want = {8, 8, 8, 8, 10, 10, 10, 2};
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(s.At(r.trace, corners[i][k]), want[k]) << "step " << i << ", corner probe " << k;
    }
    // The menu is still up: nothing but Q leaves it.
    EXPECT_EQ(FindStep(CaseLogSteps(c), "Navrat z menu..."), -1);
}

TEST(NewGameMenu, OnlyTheSelectedDescriptionShows) {
    SimCase c;
    PutSettings(c, 0, 0);
    ProbeScript s;
    s.Line("key H").Line("key Down").Line("key Down").Line("key Down");
    // The description line is split at x 250 because item 4's text runs past it and item 5's
    // doesn't. Leftovers of the long text would therefore show in the right part.
    int four = s.Box(250, 460, 600, 476);
    int fourStart = s.Box(11, 460, 249, 476);
    s.Line("key Down");
    int five = s.Box(250, 460, 600, 476);
    int fiveStart = s.Box(11, 460, 249, 476);
    s.Line("key Down");
    int one = s.Box(11, 460, 600, 476);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    EXPECT_GT(s.Histogram(r.trace, four)[4], 50) << "item 4's long description in red";
    EXPECT_GT(s.Histogram(r.trace, fourStart)[4], 50);
    auto tail = s.Histogram(r.trace, five);
    EXPECT_EQ(tail[0], static_cast<int>(s.Colours(r.trace, five).size())) << "no trace of item 4's text is left";
    EXPECT_GT(s.Histogram(r.trace, fiveStart)[4], 50) << "item 5's short description";
    auto h1 = s.Histogram(r.trace, one);
    EXPECT_EQ(h1[4] + h1[0], static_cast<int>(s.Colours(r.trace, one).size()));
    EXPECT_GT(h1[4], 50);
}

TEST(NewGameMenu, LeftOnlyByQLowerQPgDnAndAltF10) {
    struct Case {
        std::string keys;
        bool leaves;
        int extendedSteps;  // "Zjistuje se stisknute tlacitko" lines
    };
    const std::vector<Case> cases = {
        {"key Q", true, 0},      {"key q", true, 0},        {"key PgDn", true, 1},
        {"key AltF10", true, 1}, {"key Esc", false, 0},     {"key Enter", false, 0},
        {"key x", false, 0},     {"key Up\nkey Down\nkey Left", false, 3},
        {"key Space", false, 0}, {"mouse 300 100\nclick", false, 0},
    };
    for (const Case& k : cases) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run("key H\n" + k.keys + "\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        auto steps = CaseLogSteps(c);
        int entered = FindStep(steps, "Vstup do menu Nova hra");
        ASSERT_NE(entered, -1);
        int extended = 0;
        // Counting starts at the menu's entry so that steps logged earlier don't add to it. Each
        // comparison adds 0 or 1; Up, Down and Left together give 3.
        for (size_t i = entered; i < steps.size(); ++i) extended += steps[i] == "Zjistuje se stisknute tlacitko";
        EXPECT_EQ(extended, k.extendedSteps) << k.keys;
        int back = FindStep(steps, "Navrat z menu...", entered);
        EXPECT_EQ(back != -1, k.leaves) << k.keys;
        if (k.leaves) {
            // The failed expectation above doesn't stop the test. If no return was logged, back is
            // -1 and this reads step 0, which exists because the entry was found.
            EXPECT_EQ(steps.at(back + 1), "Navrat z menu Nova hra") << k.keys;
            EXPECT_EQ(U8(c.Get("zaznam.spk")).find("ukončil hru bez jejího započetí") != std::string::npos, true);
        } else {
            // The search uses only the unaccented start of the word, so it works on the file's raw
            // bytes without U8.
            EXPECT_EQ(c.Get("zaznam.spk").find("ukon"), std::string::npos) << "the record is still open";
        }
    }
}

}  // namespace
