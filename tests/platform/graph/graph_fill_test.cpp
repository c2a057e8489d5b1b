// Bars and their fills: the patterned backdrop, the interleave shadow, pattern phase and empty fills.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph_test_fixture.h"

namespace {

const uint8_t kCheckerboard[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// What a pattern laid on the screen grid puts at (x, y).
int PatternPixel(const uint8_t rows[8], int x, int y, int colour) {
    return (rows[y % 8] & (0x80 >> (x % 8))) ? colour : 0;
}

void DrawBackdrop() {
    SetFillPattern(kCheckerboard, 8);
    SetColor(9);
    Bar3D(0, 0, 639, 479, 0, true);
    SetColor(1);
    Bar3D(1, 1, 638, 478, 0, true);
}

}  // namespace

using GraphFill = GraphPageTest;

TEST_F(GraphFill, BackdropIsACheckerboardInTwoBorders) {
    // Start from a page that is not blank, so that a fill that skips pixels shows.
    SetFillStyle(SolidFill, 13);
    Bar(0, 0, 639, 479);
    DrawBackdrop();

    struct Probe {
        int x, y, colour;
    };
    const Probe probes[] = {
        {0, 0, 9},   {639, 0, 9},   {0, 479, 9},   {639, 479, 9},  // outer border corners
        {1, 1, 1},   {638, 1, 1},   {1, 478, 1},   {638, 478, 1},  // inner border corners
        {2, 2, 8},   {3, 2, 0},     {2, 3, 0},     {3, 3, 8},      // the checkerboard
        {320, 0, 9}, {0, 240, 9},   {320, 1, 1},   {1, 240, 1},
    };
    for (const Probe& p : probes) EXPECT_EQ(graphPage.pixels[p.y][p.x], p.colour) << p.x << "," << p.y;

    // Every pixel inside the borders is dark grey where x + y is even, black where it is odd.
    int wrong = 0;
    for (int y = 2; y <= 477; ++y)
        for (int x = 2; x <= 637; ++x) wrong += graphPage.pixels[y][x] != ((x + y) % 2 == 0 ? 8 : 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(PageRow(0, 0, 639), std::string(640, '9'));
    EXPECT_EQ(PageRow(1, 1, 638), std::string(638, '1'));
    EXPECT_EQ(PageColumn(639, 0, 479), std::string(480, '9'));
    EXPECT_EQ(PageColumn(638, 1, 478), std::string(478, '1'));

    // Drawn a second time, the screen is the same.
    std::vector<uint8_t> once(&graphPage.pixels[0][0], &graphPage.pixels[0][0] + kPageWidth * kPageHeight);
    DrawBackdrop();
    EXPECT_EQ(std::memcmp(once.data(), graphPage.pixels, once.size()), 0);
}

TEST_F(GraphFill, PatternsLieOnTheScreenGridWhereverTheBarStarts) {
    const uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0x01, 0x80};
    SetFillPattern(rows, 12);
    Bar(3, 5, 20, 17);
    Bar(10, 9, 40, 30);  // overlaps the first from (10, 9) to (20, 17)
    for (int y = 5; y <= 30; ++y)
        for (int x = 3; x <= 40; ++x) {
            bool inFirst = x <= 20 && y <= 17, inSecond = x >= 10 && y >= 9;
            int want = inFirst || inSecond ? PatternPixel(rows, x, y, 12) : 0;
            ASSERT_EQ(graphPage.pixels[y][x], want) << x << "," << y;
        }
    // Inside a viewport the phase still follows the screen, not the viewport.
    SetViewPort(101, 203, 300, 300, true);
    Bar(0, 0, 15, 15);
    for (int y = 203; y <= 218; ++y)
        for (int x = 101; x <= 116; ++x) ASSERT_EQ(graphPage.pixels[y][x], PatternPixel(rows, x, y, 12)) << x << "," << y;
}

TEST_F(GraphFill, ClearBitsOfAFillPaintIndexZeroOverWhatWasThere) {
    SetFillStyle(SolidFill, 14);
    Bar(0, 0, 31, 7);
    SetFillPattern(kCheckerboard, 8);
    Bar(0, 0, 31, 7);
    EXPECT_EQ(PageRow(0, 0, 7), "80808080");
    EXPECT_EQ(PageRow(1, 0, 7), "08080808");

    // The empty fill wipes with the background whatever the colour asked for.
    SetFillStyle(EmptyFill, 15);
    Bar(0, 0, 31, 7);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(GraphFill, InterleaveShadowShowsAFiveToSixPixelStripBesideThePanel) {
    SetFillStyle(SolidFill, 13);
    Bar(0, 0, 639, 479);
    // The new-game menu's shadow and panel.
    SetFillStyle(InterleaveFill, 8);
    SetColor(0);
    Bar3D(173, 53, 475, 435, 0, true);
    SetFillStyle(EmptyFill, 0);
    SetColor(9);
    Bar3D(168, 48, 470, 430, 0, true);
    SetColor(3);
    Bar3D(169, 49, 469, 429, 0, true);
    SetColor(1);
    SetFillStyle(SolidFill, 8);
    Bar3D(170, 50, 468, 428, 0, true);

    // Interleave rows alternate CC and 33 on the screen grid.
    const uint8_t interleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    EXPECT_EQ(PageRow(100, 471, 474), "0880");
    EXPECT_EQ(PageRow(101, 471, 474), "8008");
    for (int y = 54; y <= 434; ++y)
        for (int x = 471; x <= 474; ++x) ASSERT_EQ(graphPage.pixels[y][x], PatternPixel(interleave, x, y, 8)) << x << "," << y;
    for (int y = 431; y <= 434; ++y)
        for (int x = 174; x <= 474; ++x) ASSERT_EQ(graphPage.pixels[y][x], PatternPixel(interleave, x, y, 8)) << x << "," << y;
    // The panel: three borders, light blue, cyan, blue, around dark grey.
    EXPECT_EQ(PageRow(240, 168, 172), "93188");
    EXPECT_EQ(PageRow(240, 466, 470), "88139");
    EXPECT_EQ(PageColumn(300, 48, 52), "93188");
    // The shadow's outline is black; beyond it nothing was drawn.
    EXPECT_EQ(graphPage.pixels[435][300], 0);
    EXPECT_EQ(graphPage.pixels[200][475], 0);
    EXPECT_EQ(graphPage.pixels[52][472], 13);
    EXPECT_EQ(graphPage.pixels[436][300], 13);
    EXPECT_EQ(graphPage.pixels[200][476], 13);
}

TEST_F(GraphFill, GoToBoxLayersAreSolidAndCornersInAnyOrder) {
    SetFillStyle(SolidFill, 15);
    Bar(260, 210, 390, 270);
    SetFillStyle(SolidFill, 7);
    Bar(389, 269, 261, 211);  // corners given the other way round
    SetFillStyle(SolidFill, 8);
    Bar(262, 212, 388, 268);
    EXPECT_EQ(PageRow(240, 258, 264), "00F7888");
    EXPECT_EQ(PageRow(240, 386, 392), "8887F00");
    EXPECT_EQ(PageColumn(300, 208, 214), "00F7888");
    EXPECT_EQ(PaintedPixels(), 131 * 61);
}

TEST_F(GraphFill, BadFillStylesAreRefusedAndChangeNothing) {
    SetFillStyle(InterleaveFill, 4);
    ASSERT_EQ(GraphResult(), grOk);
    for (int style : {-1, 13, 100}) {
        SetFillStyle(style, 2);
        EXPECT_EQ(GraphResult(), grError) << style;
    }
    Bar(0, 0, 7, 1);
    EXPECT_EQ(PageRow(0, 0, 7), "44004400");
    EXPECT_EQ(PageRow(1, 0, 7), "00440044");
}

TEST_F(GraphFill, UserFillStyleBringsBackTheLastUserPattern) {
    const uint8_t rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
    SetFillPattern(rows, 2);
    SetFillStyle(SolidFill, 3);
    SetFillStyle(UserFill, 5);
    Bar(0, 0, 7, 0);
    EXPECT_EQ(PageRow(0, 0, 7), "55550000");
}

TEST_F(GraphFill, Bar3DOutlinesInTheCurrentColourAndLineStyle) {
    SetFillStyle(SolidFill, 2);
    SetColor(137);  // draws as 9
    Bar3D(10, 10, 20, 15, 0, true);
    EXPECT_EQ(PageRow(10, 9, 21), "0999999999990");
    EXPECT_EQ(PageRow(12, 9, 21), "0922222222290");
    EXPECT_EQ(PageRow(15, 9, 21), "0999999999990");
    EXPECT_EQ(PageRow(16, 9, 21), "0000000000000");

    // Dotted: the outline has gaps, and the fill shows through them.
    SetLineStyle(DottedLn, 0, NormWidth);
    Bar3D(30, 10, 40, 15, 0, true);
    // The right side starts its own pattern at the corner and fills in the last pixel.
    EXPECT_EQ(PageRow(10, 30, 40), "99229922999");
}

TEST_F(GraphFill, Bar3DWithDepthDrawsItsSideAndTop) {
    SetFillStyle(SolidFill, 2);
    SetColor(14);
    Bar3D(100, 100, 120, 130, 5, true);
    // Side: from the front's top right corner up and right, down, and back to its bottom right.
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(graphPage.pixels[100 - k][120 + k], 14) << k;  // right edge of the top
        EXPECT_EQ(graphPage.pixels[100 - k][100 + k], 14) << k;  // left edge of the top
        EXPECT_EQ(graphPage.pixels[130 - k][120 + k], 14) << k;  // bottom edge of the side
    }
    EXPECT_EQ(PageColumn(125, 95, 125), std::string(31, 'E'));
    EXPECT_EQ(PageRow(95, 105, 125), std::string(21, 'E'));
    EXPECT_EQ(graphPage.pixels[110][122], 0);  // the side itself is not filled

    // Without the top only the side is drawn.
    SetFillStyle(EmptyFill, 0);
    Bar(0, 0, 639, 479);
    Bar3D(100, 100, 120, 130, 5, false);
    EXPECT_EQ(graphPage.pixels[97][103], 0);
    EXPECT_EQ(graphPage.pixels[95][110], 0);
    EXPECT_EQ(graphPage.pixels[97][123], 14);
}

// A fill made again over a page that has changed since must lay its whole pattern again,
// whatever changed it: the repeated fill only skips what provably still holds it.
TEST_F(GraphFill, ARepeatedFillCoversWhateverChangedSince) {
    static const uint8_t kStripes[8] = {0xF0, 0xF0, 0x0F, 0x0F, 0xF0, 0xF0, 0x0F, 0x0F};
    struct Change {
        const char* name;
        void (*draw)();
    };
    const Change cases[] = {
        {"one pixel", [] { PutPixel(333, 222, 14); }},
        {"a vertical line", [] { SetColor(14); Line(200, 5, 200, 470); }},
        {"a line from outside into it", [] { SetColor(14); Line(0, 0, 639, 479); }},
        {"a thick line just outside its top edge", [] {
             SetColor(14);
             SetLineStyle(SolidLn, 0, ThickWidth);
             Line(100, 9, 500, 9);
             SetLineStyle(SolidLn, 0, NormWidth);
         }},
        {"a text", [] { SetColor(14); SetTextStyle(GothicFont, 0, 6); OutTextXY(150, 200, "Kvelinada"); }},
        {"a cleared viewport", [] { SetViewPort(300, 100, 420, 300, true); ClearViewPort(); SetViewPort(0, 0, 639, 479, true); }},
        {"another pattern over part of it", [] { SetFillPattern(kCheckerboard, 5); Bar(100, 100, 300, 300); }},
        {"the same pattern in another colour inside it", [] { SetFillPattern(kStripes, 6); Bar(40, 40, 90, 90); }},
        {"a new mode", [] { SetGraphMode(VGAHi); }},
    };
    for (const Change& c : cases) {
        SetGraphMode(VGAHi);
        // The fill as one bar makes it on a fresh page.
        SetFillPattern(kStripes, 3);
        Bar(10, 10, 629, 469);
        static uint8_t once[kPageHeight][kPageWidth];
        std::memcpy(once, graphPage.pixels, sizeof once);
        c.draw();
        ASSERT_NE(std::memcmp(once, graphPage.pixels, sizeof once), 0) << c.name << " changed nothing";
        SetFillPattern(kStripes, 3);
        Bar(10, 10, 629, 469);
        int differ = 0;
        for (int y = 10; y <= 469; ++y)
            for (int x = 10; x <= 629; ++x) differ += once[y][x] != graphPage.pixels[y][x];
        EXPECT_EQ(differ, 0) << c.name;
    }
}

// A bar of one fill inside a larger one of the same fill is brought back by the larger one;
// one of the same pattern in another colour is not, and must paint its own colour again.
TEST_F(GraphFill, ABarInsideARepeatedFillKeepsItsOwnColour) {
    for (int pass = 0; pass < 3; ++pass) {
        DrawBackdrop();
        SetFillPattern(kCheckerboard, 8);
        Bar(100, 100, 199, 199);  // the backdrop's own fill: changes nothing
        SetFillPattern(kCheckerboard, 12);
        Bar(300, 100, 399, 199);  // the backdrop's pattern in red
        SetColor(15);
        Line(100, 150, 399, 150);  // across both bars, so each pass has something to undo
        SetFillPattern(kCheckerboard, 8);
        Bar(100, 100, 199, 199);
        SetFillPattern(kCheckerboard, 12);
        Bar(300, 100, 399, 199);
        for (int y = 100; y <= 199; ++y)
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(graphPage.pixels[y][100 + x], PatternPixel(kCheckerboard, 100 + x, y, 8))
                    << "pass " << pass << " at " << 100 + x << ", " << y;
                ASSERT_EQ(graphPage.pixels[y][300 + x], PatternPixel(kCheckerboard, 300 + x, y, 12))
                    << "pass " << pass << " at " << 300 + x << ", " << y;
            }
        EXPECT_EQ(graphPage.pixels[150][250], 15) << "pass " << pass;
    }
}

TEST(GraphBenchmark, FullScreenBarAndLineFigures) {
    SimResetForTests();
    ASSERT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), VGA);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, " ");
    ASSERT_EQ(GraphResult(), grOk);

    const int rounds = 50;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        SetFillPattern(kCheckerboard, i % 2 ? 8 : 7);
        Bar(0, 0, 639, 479);
    }
    auto t1 = std::chrono::steady_clock::now();
    // The last bar was the checkerboard in dark grey.
    EXPECT_EQ(graphPage.pixels[2][2], 8);
    EXPECT_EQ(graphPage.pixels[2][3], 0);
    for (int i = 0; i < rounds; ++i) {
        SetColor(i % 15 + 1);
        for (int y = 0; y < 480; ++y) Line(0, y, 639, 479 - y);
    }
    auto t2 = std::chrono::steady_clock::now();
    double barUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / rounds;
    double lineUs = std::chrono::duration<double, std::micro>(t2 - t1).count() / (rounds * 480.0);
    std::printf("[ figures  ] full-screen patterned Bar: %.1f us; 640-pixel Line: %.2f us\n", barUs, lineUs);
    // The last round's lines, colour 5, cross the page's corners.
    EXPECT_EQ(graphPage.pixels[0][0], (rounds - 1) % 15 + 1);
    EXPECT_EQ(graphPage.pixels[479][0], (rounds - 1) % 15 + 1);
    CloseGraph();
}
