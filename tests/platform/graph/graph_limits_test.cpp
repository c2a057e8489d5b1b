// Coordinates at the ends of int: every call clips what it can show and overflows nothing
// (the sanitizer build ends the test at the first overflow).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "graph_test_fixture.h"

namespace {

using GraphLimits = GraphPageTest;

// A viewport away from the corner, so that its offset is added to every coordinate.
void OffsetViewPort() { SetViewPort(100, 50, 539, 429, true); }

struct Drawing {
    const char* what;
    std::function<void()> draw;
    std::function<void()> check;  // what must stand on the page afterwards
};

void ExpectBlank() { EXPECT_EQ(PaintedPixels(), 0); }

}  // namespace

TEST_F(GraphLimits, FillsBarsAndRectanglesClipWithoutOverflow) {
    const Drawing cases[] = {
        {"a bar over all of int", [] { Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         [] { EXPECT_EQ(PaintedPixels(), 640 * 480); }},
        {"a bar over all of int, in a viewport",
         [] {
             OffsetViewPort();
             Bar(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
         },
         [] {
             EXPECT_EQ(PaintedPixels(), 440 * 380);
             EXPECT_EQ(PageRow(50, 98, 102), "00FFF");
         }},
        {"a bar wholly beyond the right end, in a viewport",
         [] {
             OffsetViewPort();
             Bar(INT_MAX - 5, 0, INT_MAX, 10);
         },
         ExpectBlank},
        {"a rectangle round all of int", [] { Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, ExpectBlank},
        {"a rectangle from the middle to the far corner, in a viewport",
         [] {
             OffsetViewPort();
             Rectangle(100, 100, INT_MAX, INT_MAX);
         },
         [] {
             // Its top and left sides, from (200, 150) to the viewport's edges.
             EXPECT_EQ(PageRow(150, 199, 539), "0" + std::string(340, 'F'));
             EXPECT_EQ(PageColumn(200, 149, 429), "0" + std::string(280, 'F'));
             EXPECT_EQ(PaintedPixels(), 340 + 280 - 1);
         }},
        {"a flat bar with its side and top, out to the right end",
         [] { Bar3D(100, 100, INT_MAX, 200, 10, true); },
         [] {
             // The top's slant from (100, 100) up to (110, 90), then its edge on to the screen's end.
             EXPECT_EQ(graphPage.pixels[95][105], 15);
             EXPECT_EQ(PageRow(90, 109, 639), "0" + std::string(530, 'F'));
             EXPECT_EQ(PageRow(201, 0, 639), std::string(640, '0'));
         }},
        {"a bar with its side, up from the top end",
         [] { Bar3D(100, INT_MIN, 200, 300, 10, true); },
         [] {
             // The side stands at x 210 from the top of the screen down to y 290 and no further.
             EXPECT_EQ(PageColumn(210, 0, 291), std::string(291, 'F') + "0");
             EXPECT_EQ(PageColumn(210, 292, 479), std::string(188, '0'));
         }},
        {"a bar with the greatest depth", [] { Bar3D(10, 10, 20, 20, INT_MAX, true); },
         [] { EXPECT_EQ(graphPage.pixels[15][15], 15); }},
        {"a bar with depth at every end of int",
         [] {
             Bar3D(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, true);
             Bar3D(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, true);
             Bar3D(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, true);
         },
         [] { EXPECT_EQ(PaintedPixels(), 640 * 480); }},
        {"thick lines along the ends",
         [] {
             SetLineStyle(SolidLn, 0, ThickWidth);
             OffsetViewPort();
             Line(INT_MIN, INT_MIN, INT_MAX, INT_MIN);
             Line(INT_MIN, INT_MAX, INT_MAX, INT_MAX);
             Line(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
         },
         ExpectBlank},
        {"a pixel at the ends, in a viewport",
         [] {
             OffsetViewPort();
             PutPixel(INT_MAX, INT_MAX, 15);
             PutPixel(INT_MIN, INT_MIN, 15);
             EXPECT_EQ(GetPixel(INT_MAX, INT_MIN), 0);
         },
         ExpectBlank},
    };
    for (const Drawing& d : cases) {
        SCOPED_TRACE(d.what);
        SetGraphMode(VGAHi);
        SetFillStyle(SolidFill, 15);
        d.draw();
        d.check();
    }
}

TEST_F(GraphLimits, TextAtTheEndsDrawsNothingAndOverflowsNothing) {
    const int ends[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 1, INT_MAX};
    const std::string text(255, 'W');
    for (int font : {DefaultFont, TriplexFont, SmallFont}) {
        for (int h : {LeftText, CenterText, RightText}) {
            for (int v : {BottomText, CenterTextV, TopText}) {
                for (int x : ends) {
                    for (int y : {INT_MIN, 240, INT_MAX}) {
                        SetGraphMode(VGAHi);
                        OffsetViewPort();
                        SetTextStyle(font, 0, 10);
                        SetTextJustify(h, v);
                        OutTextXY(x, y, text);
                        OutTextXY(y, x, text);
                        ASSERT_EQ(PaintedPixels(), 0)
                            << "font " << font << " justified " << h << v << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
    // The same call near the screen does draw, so the loop above is no empty check.
    SetGraphMode(VGAHi);
    SetTextStyle(TriplexFont, 0, 4);
    OutTextXY(10, 10, "W");
    EXPECT_GT(PaintedPixels(), 0);
}
