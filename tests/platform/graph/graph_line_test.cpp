// Lines and rectangles: Bresenham's pixels, line styles that restart with each line, thick lines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "graph_test_fixture.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every painted pixel of the page.
PixelSet Painted() {
    PixelSet s;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (graphPage.pixels[y][x]) s.insert({x, y});
    return s;
}

void Wipe() {
    SetFillStyle(EmptyFill, 0);
    Bar(0, 0, 639, 479);
}

bool PatternBit(unsigned pattern, int i) { return pattern & (0x8000u >> (i % 16)); }

// The pixels of a patterned side that runs from (x, y) by (dx, dy) per step for n + 1 steps.
void AddSide(PixelSet& s, unsigned pattern, int x, int y, int dx, int dy, int n, int thickness) {
    for (int i = 0; i <= n; ++i) {
        if (!PatternBit(pattern, i)) continue;
        for (int o = -(thickness / 2); o <= thickness / 2; ++o)
            s.insert(dy == 0 ? std::make_pair(x + dx * i, y + o) : std::make_pair(x + o, y + dy * i));
    }
}

// A rectangle walked round from its top-left corner: top, right side, bottom, left side.
PixelSet RectangleModel(int x1, int y1, int x2, int y2, unsigned pattern, int thickness) {
    PixelSet s;
    AddSide(s, pattern, x1, y1, 1, 0, x2 - x1, thickness);
    AddSide(s, pattern, x2, y1, 0, 1, y2 - y1, thickness);
    AddSide(s, pattern, x2, y2, -1, 0, x2 - x1, thickness);
    AddSide(s, pattern, x1, y2, 0, -1, y2 - y1, thickness);
    return s;
}

}  // namespace

using GraphLine = GraphPageTest;

TEST_F(GraphLine, BresenhamPixelsOnePerStepBothEndsIncluded) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // None of these has a half-way tie, so the line is the same drawn either way.
    const Case cases[] = {
        {0, 0, 6, 2},     {10, 10, 3, 31},  {5, 5, 5, 5},     {0, 20, 30, 20},
        {100, 100, 90, 96}, {200, 50, 200, 10}, {300, 300, 310, 310}, {639, 0, 0, 479},
        {50, 400, 57, 377},
    };
    for (const Case& c : cases) {
        const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        PixelSet want;
        for (int i = 0; i <= steps; ++i) {
            double t = steps ? static_cast<double>(i) / steps : 0;
            want.insert({static_cast<int>(std::lround(c.x1 + dx * t)), static_cast<int>(std::lround(c.y1 + dy * t))});
        }
        Wipe();
        Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Painted(), want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        Wipe();
        Line(c.x2, c.y2, c.x1, c.y1);
        EXPECT_EQ(Painted(), want) << "reversed " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(GraphLine, LineStylesStartAfreshWithEachLine) {
    struct Case {
        int style;
        unsigned pattern;
        const char* row;  // the first 20 pixels of a line drawn in white
    };
    const Case cases[] = {
        {SolidLn, 0, "FFFFFFFFFFFFFFFFFFFF"},
        {DottedLn, 0, "FF00FF00FF00FF00FF00"},
        {CenterLn, 0, "FFFFFF000FFFF000FFFF"},
        {DashedLn, 0, "FFFFF000FFFFF000FFFF"},
        {UserBitLn, 195, "00000000FF0000FF0000"},
        {UserBitLn, 0x1FFFF, "FFFFFFFFFFFFFFFFFFFF"},  // only the low sixteen bits count
    };
    for (const Case& c : cases) {
        Wipe();
        SetLineStyle(c.style, c.pattern, NormWidth);
        Line(0, 0, 19, 0);
        EXPECT_EQ(PageRow(0, 0, 19), c.row) << c.style << " " << c.pattern;
        Line(30, 5, 30, 24);  // down a column the same way
        EXPECT_EQ(PageColumn(30, 5, 24), c.row) << c.style << " " << c.pattern;
    }
    // Two dotted lines end to end: the second does not carry on the first one's phase.
    Wipe();
    SetLineStyle(DottedLn, 0, NormWidth);
    Line(0, 1, 6, 1);
    Line(7, 1, 13, 1);
    EXPECT_EQ(PageRow(1, 0, 13), "FF00FF0FF00FF0");
}

TEST_F(GraphLine, ThickLinesAreThreeLinesAcrossTheMajorDirection) {
    SetLineStyle(SolidLn, 0, ThickWidth);
    Line(10, 10, 20, 10);
    for (int y : {9, 10, 11}) EXPECT_EQ(PageRow(y, 9, 21), "0FFFFFFFFFFF0") << y;
    EXPECT_EQ(PageRow(8, 9, 21), std::string(13, '0'));
    EXPECT_EQ(PageRow(12, 9, 21), std::string(13, '0'));

    Line(50, 30, 50, 40);
    for (int x : {49, 50, 51}) EXPECT_EQ(PageColumn(x, 29, 41), "0FFFFFFFFFFF0") << x;
    EXPECT_EQ(PageColumn(48, 29, 41), std::string(13, '0'));

    // A shallow slope: every column of it holds three pixels one above the other.
    Wipe();
    Line(100, 100, 110, 104);
    for (int x = 100; x <= 110; ++x) {
        int count = 0, top = -1;
        for (int y = 90; y <= 115; ++y)
            if (graphPage.pixels[y][x]) {
                if (top < 0) top = y;
                ++count;
            }
        EXPECT_EQ(count, 3) << x;
        EXPECT_EQ(graphPage.pixels[top + 1][x], 15) << x;
        EXPECT_EQ(graphPage.pixels[top + 2][x], 15) << x;
    }
}

TEST_F(GraphLine, TitleBoxOfDottedAndThickPatternedRectangles) {
    SetColor(15);
    SetLineStyle(DottedLn, 0, NormWidth);
    Rectangle(250, 5, 390, 35);
    PixelSet dotted = RectangleModel(250, 5, 390, 35, 0xCCCC, 1);
    EXPECT_EQ(Painted(), dotted);

    SetLineStyle(UserBitLn, 195, ThickWidth);
    Rectangle(249, 4, 391, 36);
    SetLineStyle(SolidLn, 0, NormWidth);
    PixelSet both = RectangleModel(249, 4, 391, 36, 195, 3);
    both.insert(dotted.begin(), dotted.end());
    EXPECT_EQ(Painted(), both);
    // Along the top, pairs of pixels at 8 and 9, 14 and 15 of every sixteen, three rows deep.
    for (int y : {3, 4, 5}) EXPECT_EQ(PageRow(y, 255, 270), y == 5 ? "F0FFF00FFF0FF00F" : "00FF0000FF000000") << y;
}

TEST_F(GraphLine, FarAwayEndPointsCostNothingAndOverflowNothing) {
    Line(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(PageRow(5, 0, 639), std::string(640, 'F'));
    Wipe();
    Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // exactly diagonal: through (k, k)
    PixelSet want;
    for (int k = 0; k < 480; ++k) want.insert({k, k});
    EXPECT_EQ(Painted(), want);
    Wipe();
    Line(300, -1000000000, 301, 1000000000);  // steps over to x 301 right at y 0
    EXPECT_EQ(PageColumn(301, 0, 479), std::string(480, 'F'));
    EXPECT_EQ(PageColumn(300, 0, 479), std::string(480, '0'));
    Wipe();
    Line(-5000, -10, 5000, -10);  // wholly above the screen
    Line(INT_MAX, 0, INT_MAX, 479);
    EXPECT_TRUE(Painted().empty());
}

TEST_F(GraphLine, ColourKeepsItsLowFourBits) {
    struct Case {
        int asked, drawn;
    };
    // In this order each colour differs from the one before, so a stale pixel shows.
    const Case cases[] = {{137, 9}, {16, 0}, {15, 15}, {-1, 15}, {255, 15}, {4, 4}};
    for (const Case& c : cases) {
        SetColor(c.asked);
        EXPECT_EQ(GetColor(), c.drawn) << c.asked;
        Line(0, 7, 7, 7);
        EXPECT_EQ(graphPage.pixels[7][3], c.drawn) << c.asked;
    }
}

TEST_F(GraphLine, BadLineStylesAreRefusedAndChangeNothing) {
    SetLineStyle(DottedLn, 0, NormWidth);
    struct Case {
        int style, thickness;
    };
    const Case cases[] = {{5, 1}, {-1, 1}, {0, 2}, {0, 0}, {4, -3}};
    for (const Case& c : cases) {
        SetLineStyle(c.style, 0xFFFF, c.thickness);
        EXPECT_EQ(GraphResult(), grError) << c.style << " " << c.thickness;
    }
    Line(0, 0, 7, 0);
    EXPECT_EQ(PageRow(0, 0, 9), "FF00FF0000");
}
