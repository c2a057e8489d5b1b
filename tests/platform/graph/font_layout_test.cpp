// The places where the screens depend on the faces' sizes, measured on the drawn pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "font_ink.h"

using FontLayout = FontPageTest;

namespace {

const std::string kHelpLine = "<CTRL+R> Reset HiScore    Home, End, Enter; | | ;";

// The columns that the last character of text adds to what the text without it draws.
Ink LastCharacterInk(int font, int size, int x, int y, const std::string& text) {
    TextInk(font, size, LeftText, CenterTextV, x, y, text.substr(0, text.size() - 1));
    static uint8_t before[kPageHeight][kPageWidth];
    std::memcpy(before, graphPage.pixels, sizeof before);
    TextInk(font, size, LeftText, CenterTextV, x, y, text);
    Ink ink;
    for (int r = 0; r < kPageHeight; ++r)
        for (int c = 0; c < kPageWidth; ++c)
            if (graphPage.pixels[r][c] && !before[r][c]) {
                ++ink.pixels;
                ink.minX = std::min(ink.minX, c), ink.maxX = std::max(ink.maxX, c);
                ink.minY = std::min(ink.minY, r), ink.maxY = std::max(ink.maxY, r);
            }
    return ink;
}

}  // namespace

TEST_F(FontLayout, SmallHelpLineBarsStandWhereTheArrowheadsAre) {
    // The main menu draws arrowheads on x 256..260 and 264..268: the bars must be there.
    std::size_t bar1 = kHelpLine.find('|'), bar2 = kHelpLine.find('|', bar1 + 1);
    Ink first = LastCharacterInk(SmallFont, 4, 11, 465, kHelpLine.substr(0, bar1 + 1));
    Ink second = LastCharacterInk(SmallFont, 4, 11, 465, kHelpLine.substr(0, bar2 + 1));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(first.minX, 258, 1) << first;
    EXPECT_NEAR(first.maxX, 258, 1) << first;
    EXPECT_NEAR(second.minX, 266, 1) << second;
    EXPECT_NEAR(second.maxX, 266, 1) << second;
    // The arrowheads' lines reach from y 465 to 469: the bars must cover those rows.
    EXPECT_LE(first.minY, 465);
    EXPECT_GE(second.maxY, 469);

    Ink line = TextInk(SmallFont, 4, LeftText, CenterTextV, 11, 465, kHelpLine);
    EXPECT_LT(line.maxX, 276) << "the second help line starts at x 276";
    EXPECT_GE(line.minX, 11);
    EXPECT_LE(line.maxY, 479) << line;
}

TEST_F(FontLayout, SmallHelpTextLinesTwelvePixelsApartStayApart) {
    const std::string text = std::string("příliš žluťoučký kůň úpěl ďábelské ódy, jež gý"_cp);
    Ink one = TextInk(SmallFont, 5, CenterText, CenterTextV, 320, 200, text);
    ASSERT_FALSE(one.empty());
    // With a blank row between them, the line 12 pixels lower starts below this one.
    EXPECT_LE(one.maxY - one.minY + 1, 11) << one;

    // Two lines drawn 12 apart: no column has ink in a row shared by both.
    ClearDevice();
    SetTextStyle(SmallFont, 0, 5);
    OutTextXY(320, 200, text);
    Ink upper = PageInk();
    ClearDevice();
    OutTextXY(320, 212, text);
    Ink lower = PageInk();
    EXPECT_LT(upper.maxY + 1, lower.minY) << upper << " / " << lower;
}

TEST_F(FontLayout, SmallHelpLineOfSeventyFiveCharactersFitsTheViewer) {
    std::string text;
    const std::string words = std::string("kvelinada je hra otázek a odpovědí pro jednoho až deset hráčů u počítače "_cp);
    while (text.size() < 75) text += words;
    text.resize(75);
    SetTextStyle(SmallFont, 0, 5);
    EXPECT_LE(TextWidth(text), 600);
    Ink ink = TextInk(SmallFont, 5, LeftText, CenterTextV, 20, 100, text);
    EXPECT_LT(ink.maxX - ink.minX + 1, 600) << ink;
}

TEST_F(FontLayout, EuroMenuLabelsAreApartAndClearOfTheValues) {
    const std::string labels[] = {std::string("Nová hra"_cp), std::string("Počet hráčů"_cp), std::string("Nápověda"_cp),
                                  std::string("Zvuky na popředí"_cp), std::string("Hudba na popředí"_cp), std::string("Ukončit program"_cp)};
    Ink previous;
    for (int i = 0; i < 6; ++i) {
        int y = 200 + 40 * i;
        ClearDevice();
        SetTextStyle(EuroFont, 0, 1);
        SetTextJustify(LeftText, CenterTextV);
        OutTextXY(100, y, labels[i]);
        OutTextXY(101, y, labels[i]);  // the menu draws its labels bold
        Ink ink = PageInk();
        ASSERT_FALSE(ink.empty()) << i;
        EXPECT_LT(ink.maxX, 400) << labels[i] << ": the values start at x 400";
        // Each label stays in its own mouse row, which also keeps it off its neighbours.
        EXPECT_GE(ink.minY, 188 + 40 * i) << i << " " << ink;
        EXPECT_LE(ink.maxY, 227 + 40 * i) << i << " " << ink;
        if (i > 0) {
            EXPECT_LT(previous.maxY + 1, ink.minY) << i;
        }
        previous = ink;
    }
}

TEST_F(FontLayout, GothicTitleAndItsQuestionMarkReadAsOne) {
    Ink title = TextInk(GothicFont, 5, CenterText, CenterTextV, 177, 33, "Kvelinada");
    Ink mark = TextInk(SansSerifFont, 7, CenterText, CenterTextV, 333, 50, "?");
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(mark.empty());
    EXPECT_LT(title.maxX, mark.minX) << title << " / " << mark;
    EXPECT_LE(mark.minX - title.maxX, 24) << "too wide a gap for one title";
    EXPECT_GE(title.minX, 2);
    EXPECT_GE(title.minY, 2);
    // The mark stands beside the word, not above or below it.
    EXPECT_LT(mark.minY, title.maxY);
}

TEST_F(FontLayout, SansSerifBracesSpanTheMenuRowsTheyGroup) {
    struct Case {
        int size, y, top, bottom;
        const char* label;
        int labelSize, labelX, labelY;
    };
    const Case cases[] = {
        {9, 222, 188, 307, "Hra", 3, 490, 245},   // items 1 to 3
        {6, 333, 308, 387, "Setup", 1, 485, 345}, // items 4 and 5
    };
    for (const Case& c : cases) {
        Ink ink = TextInk(SansSerifFont, c.size, LeftText, CenterTextV, 470, c.y, "}");
        EXPECT_NEAR(ink.minY, c.top, 5) << "size " << c.size << " " << ink;
        EXPECT_NEAR(ink.maxY, c.bottom, 5) << "size " << c.size << " " << ink;
        EXPECT_GE(ink.minX, 470);
        EXPECT_LT(ink.maxX, 500) << ink;
        // The brace and its label do not run into each other.
        static uint8_t brace[kPageHeight][kPageWidth];
        std::memcpy(brace, graphPage.pixels, sizeof brace);
        TextInk(SansSerifFont, c.labelSize, LeftText, CenterTextV, c.labelX, c.labelY, c.label);
        int shared = 0;
        for (int y = 1; y < kPageHeight - 1; ++y)
            for (int x = 1; x < kPageWidth - 1; ++x)
                if (graphPage.pixels[y][x])
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) shared += brace[y + dy][x + dx] != 0;
        EXPECT_EQ(shared, 0) << c.label << " touches its brace";
    }
}

TEST_F(FontLayout, NewGameLabelsFitTheirHighlightFrames) {
    struct Item {
        std::string label;
        int y, offset;
    };
    const Item items[] = {
        {"START", 90, 0}, {std::string("NASTAVENÍ"_cp), 150, 60}, {std::string("NAČTENÍ HRY"_cp), 210, 120},
        {std::string("POKRAČOVÁNÍ"_cp), 270, 180}, {std::string("ZPĚT DO MENU"_cp), 340, 250},
    };
    for (const Item& it : items) {
        ClearDevice();
        SetTextStyle(SansSerifFont, 0, 5);
        SetTextJustify(CenterText, CenterTextV);
        OutTextXY(320, it.y, it.label);
        OutTextXY(320, it.y - 1, it.label);  // the label's edge, one pixel up
        Ink ink = PageInk();
        // Strictly inside the inner frame lines at x 174 and 464, y 70 + o and 127 + o.
        EXPECT_GT(ink.minX, 174) << it.label << " " << ink;
        EXPECT_LT(ink.maxX, 464) << it.label << " " << ink;
        EXPECT_GT(ink.minY, 70 + it.offset) << it.label << " " << ink;
        EXPECT_LT(ink.maxY, 127 + it.offset) << it.label << " " << ink;
    }
}

TEST_F(FontLayout, HelpTitleStaysOnTheScreenWithItsAccents) {
    Ink title = TextInk(TriplexScrFont, 4, CenterText, CenterTextV, 320, 13, std::string("Nápověda"_cp));
    Ink plain = TextInk(TriplexScrFont, 4, CenterText, CenterTextV, 320, 13, "Napoveda");
    EXPECT_GE(title.minY, 2) << "clear of the backdrop's two border rows " << title;
    EXPECT_GT(title.pixels, plain.pixels) << "the accents are drawn";
    EXPECT_LT(title.maxY, 40) << "clear of the first help line at y 50";
}
