// Drawing text: justification, sizes, viewport and clipping, colour and line style, defaults.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "font_ink.h"

using FontText = FontPageTest;

TEST_F(FontText, JustificationPlacesTheInkAboutThePoint) {
    // "H" in Simplex size 4: its stems and bars mark the capital box exactly.
    SetTextStyle(SimplexFont, 0, 4);
    int height = TextHeight("H");
    ASSERT_GE(height, 18);
    for (int h = LeftText; h <= RightText; ++h)
        for (int v = BottomText; v <= TopText; ++v) {
            Ink ink = TextInk(SimplexFont, 4, h, v, 320, 240, "HH");
            ASSERT_FALSE(ink.empty());
            std::string where = "h " + std::to_string(h) + " v " + std::to_string(v);
            // Across: the side bearings of H are a few pixels.
            if (h == LeftText) {
                EXPECT_GE(ink.minX, 320) << where;
                EXPECT_LE(ink.minX, 326) << where;
            } else if (h == RightText) {
                EXPECT_LE(ink.maxX, 320) << where;
                EXPECT_GE(ink.maxX, 314) << where;
            } else {
                EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 320, 1.5) << where;
            }
            // Down: bottom is the baseline, top the capital top, centre halfway.
            double expected = v == BottomText ? ink.maxY : v == TopText ? ink.minY : (ink.minY + ink.maxY) / 2.0;
            EXPECT_NEAR(expected, 240, 1) << where;
            EXPECT_NEAR(ink.maxY - ink.minY, height, 1) << where;
        }
    // A bad justification is refused and changes nothing.
    SetTextJustify(CenterText, CenterTextV);
    GraphResult();
    SetTextJustify(3, 0);
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(graphSettings.textHoriz, CenterText);
    EXPECT_EQ(graphSettings.textVert, CenterTextV);
}

TEST_F(FontText, SizesScaleByTheirFactors) {
    const double factors[10] = {3.0 / 5, 2.0 / 3, 3.0 / 4, 1, 4.0 / 3, 5.0 / 3, 2, 5.0 / 2, 3, 4};
    const std::string text = "Kvelinada";
    SetTextStyle(TriplexFont, 0, 4);
    double native = TextWidth(text);
    for (int size = 1; size <= 10; ++size) {
        SetTextStyle(TriplexFont, 0, size);
        EXPECT_NEAR(TextWidth(text), native * factors[size - 1], 1.0) << size;
    }
    // Widths add up: a long line does not drift from the sum of its parts.
    SetTextStyle(SmallFont, 0, 5);
    std::string line;
    for (int i = 0; i < 20; ++i) line += "Hlavni ";
    EXPECT_NEAR(TextWidth(line), 20 * TextWidth("Hlavni "), 20);
    // Sizes out of range are brought into it; 0 is the face's own scale.
    SetTextStyle(TriplexFont, 0, 0);
    EXPECT_EQ(TextWidth(text), native);
    SetTextStyle(TriplexFont, 0, 99);
    EXPECT_EQ(graphSettings.textSize, 10);
}

TEST_F(FontText, TextIsRelativeToTheViewportAndClippedToIt) {
    SetViewPort(100, 50, 300, 150, true);
    Ink ink = TextInk(SimplexFont, 4, LeftText, TopText, 0, 0, "Ab");
    EXPECT_GE(ink.minX, 100);
    EXPECT_LE(ink.minX, 106);
    EXPECT_NEAR(ink.minY, 50, 1);
    // A line far longer than the viewport: nothing outside it is touched.
    SetColor(15);
    SetTextStyle(SimplexFont, 0, 7);
    SetTextJustify(CenterText, CenterTextV);
    OutTextXY(100, 50, "Text that runs far beyond both sides");
    Ink clipped = PageInk();
    EXPECT_GE(clipped.minX, 100);
    EXPECT_LE(clipped.maxX, 300);
    EXPECT_GE(clipped.minY, 50);
    EXPECT_LE(clipped.maxY, 150);
    EXPECT_FALSE(clipped.empty());
}

TEST_F(FontText, TextIsSolidAndThinInTheCurrentColourWhateverTheLineStyle) {
    Ink plain = TextInk(SansSerifFont, 4, LeftText, TopText, 20, 20, "Setup 123");
    SetLineStyle(UserBitLn, 195, ThickWidth);
    SetColor(137);  // only the low four bits count: 9
    Ink styled = TextInk(SansSerifFont, 4, LeftText, TopText, 20, 20, "Setup 123");
    EXPECT_EQ(plain.pixels, styled.pixels);
    int other = 0;
    for (const auto& row : graphPage.pixels)
        for (uint8_t p : row) other += p != 0 && p != 9;
    EXPECT_EQ(other, 0);
    EXPECT_GT(styled.pixels, 0);
}

TEST_F(FontText, NewGraphicsModeBringsBackTheTextDefaults) {
    SetTextStyle(GothicFont, 0, 9);
    SetTextJustify(RightText, BottomText);
    SetGraphMode(VGAHi);
    EXPECT_EQ(graphSettings.font, DefaultFont);
    EXPECT_EQ(graphSettings.textSize, 1);
    EXPECT_EQ(graphSettings.textHoriz, LeftText);
    EXPECT_EQ(graphSettings.textVert, TopText);
    // The registered fonts stay registered across the mode change.
    Ink ink = TextInk(GothicFont, 4, LeftText, TopText, 10, 10, "Kvelinada");
    Ink builtIn = TextInk(DefaultFont, 4, LeftText, TopText, 10, 10, "Kvelinada");
    EXPECT_NE(ink.pixels, builtIn.pixels);
}

TEST_F(FontText, NothingIsDrawnBeforeGraphicsAreOn) {
    CloseGraph();
    std::memset(graphPage.pixels, 0, sizeof graphPage.pixels);
    GraphResult();
    OutTextXY(100, 100, "Text");
    EXPECT_EQ(GraphResult(), grNoInitGraph);
    EXPECT_TRUE(PageInk().empty());
    // Measuring needs no graphics.
    SetTextStyle(SimplexFont, 0, 4);
    EXPECT_GT(TextWidth("Text"), 0);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
}

TEST_F(FontText, BenchmarkAPageOfHelpText) {
    // Prints how long thirty lines of help text take; the figure is for reading, the
    // check is only that every pass draws the same page.
    const std::string line = Utf8ToCp852("Kvelinada je hra otázek a odpovědí, hráči se střídají u jednoho počítače.");
    SetTextStyle(SmallFont, 0, 5);
    SetTextJustify(CenterText, CenterTextV);
    const int passes = 200;
    Ink first;
    auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p) {
        ClearDevice();
        for (int i = 0; i < 30; ++i) OutTextXY(320, 50 + 12 * i, line);
        if (p == 0) first = PageInk();
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Ink last = PageInk();
    EXPECT_EQ(first.pixels, last.pixels);
    std::printf("[ figures  ] a page of 30 help lines: %.3f ms per page (%d pages)\n", ms / passes, passes);
}
