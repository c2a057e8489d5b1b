// Viewports: coordinates relative to their corner, clipping on and off, and clearing one.
#include <gtest/gtest.h>

#include "graph_test_fixture.h"
#include "platform/graph/graph_draw.h"
#include "platform/machine/pacing.h"

using GraphViewport = GraphPageTest;

TEST_F(GraphViewport, DrawingIsRelativeToTheCornerAndClippedToIt) {
    SetViewPort(100, 50, 199, 149, true);
    PutPixel(0, 0, 4);
    EXPECT_EQ(graphPage.pixels[50][100], 4);
    EXPECT_EQ(GetPixel(0, 0), 4);
    PutPixel(-1, 0, 4);
    PutPixel(100, 0, 4);
    EXPECT_EQ(graphPage.pixels[50][99], 0);
    EXPECT_EQ(graphPage.pixels[50][200], 0);

    SetColor(2);
    Line(-10, 10, 150, 10);
    EXPECT_EQ(PageRow(60, 98, 201), "00" + std::string(100, '2') + "00");

    SetFillStyle(SolidFill, 3);
    Bar(-5, 20, 500, 500);  // runs out on three sides
    EXPECT_EQ(PageRow(70, 98, 201), "00" + std::string(100, '3') + "00");
    EXPECT_EQ(PageColumn(150, 148, 151), "3300");
    EXPECT_EQ(PageColumn(150, 59, 61), "020");
    EXPECT_EQ(PageColumn(150, 68, 71), "0033");

    // A rectangle larger than the viewport leaves only the sides that lie inside it.
    SetColor(5);
    Rectangle(10, -20, 300, 30);
    EXPECT_EQ(PageColumn(110, 48, 52), "00555");
    EXPECT_EQ(PageColumn(110, 51, 81), std::string(30, '5') + "3");
    EXPECT_EQ(PageRow(80, 109, 112), "3555");
    EXPECT_EQ(PageRow(80, 197, 201), "55500");
}

TEST_F(GraphViewport, WithClippingOffOnlyTheScreenClips) {
    SetViewPort(100, 50, 199, 149, false);
    PutPixel(-1, -1, 6);
    PutPixel(300, 10, 6);
    PutPixel(600, 0, 6);     // beyond the screen's right edge: nothing, no harm
    PutPixel(0, -100, 6);    // above the screen
    EXPECT_EQ(graphPage.pixels[49][99], 6);
    EXPECT_EQ(graphPage.pixels[60][400], 6);
    EXPECT_EQ(PaintedPixels(), 2);
    SetFillStyle(SolidFill, 1);
    Bar(-200, -200, 1000, 1000);
    EXPECT_EQ(PaintedPixels(), kPageWidth * kPageHeight);
    EXPECT_EQ(GetPixel(-100, -50), 1);
    EXPECT_EQ(GetPixel(-101, 0), 0);  // off the screen reads as 0
}

TEST_F(GraphViewport, ClearViewPortClearsOnlyTheViewportAndStartsAFrame) {
    SetFillStyle(SolidFill, 5);
    Bar(0, 0, 639, 479);
    SetViewPort(150, 1, 489, 444, true);
    uint64_t frames = FramesPresented();
    ClearViewPort();
    EXPECT_GT(FramesPresented(), frames);
    EXPECT_EQ(PageRow(100, 148, 491), "55" + std::string(340, '0') + "55");
    EXPECT_EQ(PageColumn(300, 0, 445), "5" + std::string(444, '0') + "5");
    // Drawing after it goes on relative to the viewport.
    PutPixel(170, 0, 14);
    EXPECT_EQ(graphPage.pixels[1][320], 14);

    // ClearDevice clears the whole page and keeps the viewport.
    ClearDevice();
    EXPECT_EQ(PaintedPixels(), 0);
    PutPixel(0, 0, 7);
    EXPECT_EQ(graphPage.pixels[1][150], 7);
}

TEST_F(GraphViewport, BadViewportsAreRefusedAndTheOldOneStays) {
    SetViewPort(10, 20, 30, 40, true);
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}, {20, 0, 10, 10}, {0, 20, 10, 10},
    };
    for (const Case& c : cases) {
        SetViewPort(c.x1, c.y1, c.x2, c.y2, true);
        EXPECT_EQ(GraphResult(), grError) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
    PutPixel(0, 0, 9);
    EXPECT_EQ(graphPage.pixels[20][10], 9);
    // The one-pixel viewport and the whole screen are both fine.
    SetViewPort(639, 479, 639, 479, true);
    EXPECT_EQ(GraphResult(), grOk);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphViewport, StrokedTextPrimitivesUseScreenCoordinatesButTheViewportClip) {
    SetViewPort(100, 100, 199, 199, true);
    PlotScreenPixel(100, 100, 12);
    PlotScreenPixel(99, 100, 12);  // outside the viewport
    PlotScreenPixel(-5, 700, 12);  // outside the screen
    EXPECT_EQ(graphPage.pixels[100][100], 12);
    EXPECT_EQ(PaintedPixels(), 1);
    DrawSolidSegment(50, 150, 250, 150, 137);
    EXPECT_EQ(PageRow(150, 98, 201), "00" + std::string(100, '9') + "00");
}
