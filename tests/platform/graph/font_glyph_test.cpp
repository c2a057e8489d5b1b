// The letters of every face: the code page's accented letters, their marks, and the signs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "font_ink.h"

using FontGlyphs = FontPageTest;

namespace {

const int kAllFaces[] = {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont,
                         ScriptFont, SimplexFont, TriplexScrFont, LcomFont, EuroFont};

enum Where { Above, Below, Beside, Within };

struct Accented {
    const char* letter;  // UTF-8
    char base;
    Where mark;
};

// The Czech letters first, then the rest of the code page's Latin letters.
const Accented kLetters[] = {
    {"á", 'a', Above}, {"č", 'c', Above}, {"ď", 'd', Beside}, {"é", 'e', Above}, {"ě", 'e', Above},
    {"í", 'i', Within}, {"ň", 'n', Above}, {"ó", 'o', Above}, {"ř", 'r', Above}, {"š", 's', Above},
    {"ť", 't', Beside}, {"ú", 'u', Above}, {"ů", 'u', Above}, {"ý", 'y', Above}, {"ž", 'z', Above},
    {"Á", 'A', Above}, {"Č", 'C', Above}, {"Ď", 'D', Above}, {"É", 'E', Above}, {"Ě", 'E', Above},
    {"Í", 'I', Above}, {"Ň", 'N', Above}, {"Ó", 'O', Above}, {"Ř", 'R', Above}, {"Š", 'S', Above},
    {"Ť", 'T', Above}, {"Ú", 'U', Above}, {"Ů", 'U', Above}, {"Ý", 'Y', Above}, {"Ž", 'Z', Above},
    {"ä", 'a', Above}, {"ô", 'o', Above}, {"ĺ", 'l', Above}, {"ľ", 'l', Beside}, {"ŕ", 'r', Above},
    {"Ä", 'A', Above}, {"Ô", 'O', Above}, {"Ĺ", 'L', Above}, {"Ľ", 'L', Beside}, {"Ŕ", 'R', Above},
    {"ą", 'a', Below}, {"ę", 'e', Below}, {"Ą", 'A', Below}, {"Ę", 'E', Below}, {"ł", 'l', Within},
    {"Ł", 'L', Within}, {"ć", 'c', Above}, {"ń", 'n', Above}, {"ś", 's', Above}, {"ź", 'z', Above},
    {"ż", 'z', Above}, {"Ć", 'C', Above}, {"Ń", 'N', Above}, {"Ś", 'S', Above}, {"Ź", 'Z', Above},
    {"Ż", 'Z', Above}, {"ö", 'o', Above}, {"ü", 'u', Above}, {"ő", 'o', Above}, {"ű", 'u', Above},
    {"Ö", 'O', Above}, {"Ü", 'U', Above}, {"Ő", 'O', Above}, {"Ű", 'U', Above}, {"ë", 'e', Above},
    {"Ë", 'E', Above}, {"â", 'a', Above}, {"Â", 'A', Above}, {"î", 'i', Within}, {"Î", 'I', Above},
    {"ă", 'a', Above}, {"Ă", 'A', Above}, {"ç", 'c', Below}, {"Ç", 'C', Below}, {"ş", 's', Below},
    {"Ş", 'S', Below}, {"ţ", 't', Below}, {"Ţ", 'T', Below}, {"đ", 'd', Within}, {"Đ", 'D', Within},
};

}  // namespace

TEST_F(FontGlyphs, EveryAccentedLetterCarriesItsMarkInEveryFace) {
    for (int face : kAllFaces) {
        for (const Accented& a : kLetters) {
            std::string letter = Utf8ToCp852(a.letter);
            ASSERT_EQ(letter.size(), 1u) << a.letter;
            Ink base = TextInk(face, 7, LeftText, BottomText, 100, 300, std::string(1, a.base));
            Ink ink = TextInk(face, 7, LeftText, BottomText, 100, 300, letter);
            ASSERT_FALSE(ink.empty()) << "face " << face << " letter " << a.letter;
            // The i of í and î loses its dot, so only the others are sure to grow.
            if (a.base != 'i') {
                EXPECT_GT(ink.pixels, base.pixels) << "face " << face << " letter " << a.letter;
            }
            switch (a.mark) {
            case Above:
                EXPECT_LT(ink.minY, base.minY) << "face " << face << " " << a.letter;
                break;
            case Below:
                EXPECT_GT(ink.maxY, base.maxY) << "face " << face << " " << a.letter;
                break;
            case Beside:
                // The caron of ď, ť, ľ stands beside the stem, not above the letter.
                EXPECT_GE(ink.minY, base.minY - 1) << "face " << face << " " << a.letter;
                break;
            case Within:
                break;
            }
        }
    }
}

TEST_F(FontGlyphs, AccentedIDropsTheDot) {
    // í is i without its dot and with an acute: some pixels of the plain i's dot are gone.
    static uint8_t plain[kPageHeight][kPageWidth];
    for (int face : kAllFaces) {
        TextInk(face, 7, LeftText, BottomText, 100, 300, "i");
        std::memcpy(plain, graphPage.pixels, sizeof plain);
        TextInk(face, 7, LeftText, BottomText, 100, 300, Utf8ToCp852("í"));
        int gone = 0;
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x) gone += plain[y][x] && !graphPage.pixels[y][x];
        EXPECT_GT(gone, 0) << "face " << face;
    }
}

TEST_F(FontGlyphs, CapitalAccentsStayClearOfTheLineAbove) {
    // Lines that follow each other on the screens: help text 12 pixels apart in Small
    // size 5, menu labels 40 apart in Euro size 1, credits 22 apart (headings in Triplex
    // size 2 over names in SansSerif size 1).
    struct Case {
        int fontAbove, sizeAbove, font, size, gap;
    };
    const Case cases[] = {{SmallFont, 5, SmallFont, 5, 12},
                          {EuroFont, 1, EuroFont, 1, 40},
                          {TriplexFont, 2, SansSerifFont, 1, 22},
                          {SansSerifFont, 1, SansSerifFont, 1, 22},
                          {SansSerifFont, 1, TriplexFont, 2, 22}};
    const std::string capitals = Utf8ToCp852("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    for (const Case& c : cases) {
        Ink above = TextInk(c.fontAbove, c.sizeAbove, LeftText, CenterTextV, 20, 200, "gjpqy");
        Ink line = TextInk(c.font, c.size, LeftText, CenterTextV, 20, 200 + c.gap, capitals);
        EXPECT_LT(above.maxY, line.minY) << "font " << c.font << " " << above << " / " << line;
    }
}

TEST_F(FontGlyphs, SignsOfTheCodePageAreDrawnAndMissingOnesTakeRoom) {
    const char* signs[] = {"°", "§", "×", "÷", "«", "»", "¤", "¬", "´", "ˇ", "˘", "¨", "˙", "˝", "˛", "¸", "ß", "■"};
    for (int face : kAllFaces)
        for (const char* s : signs) {
            Ink ink = TextInk(face, 4, LeftText, BottomText, 100, 300, Utf8ToCp852(s));
            EXPECT_FALSE(ink.empty()) << "face " << face << " " << s;
        }
    // A box-drawing character has nothing to draw, but takes the room of a space.
    std::string box = Utf8ToCp852("─");
    ASSERT_EQ(box.size(), 1u);
    for (int face : kAllFaces) {
        Ink ink = TextInk(face, 4, LeftText, BottomText, 100, 300, box);
        EXPECT_TRUE(ink.empty()) << face;
        SetTextStyle(face, 0, 4);
        EXPECT_EQ(TextWidth(box), TextWidth(" ")) << face;
        EXPECT_GT(TextWidth(box), 0) << face;
    }
}

TEST_F(FontGlyphs, EveryPrintableAsciiCharacterDrawsInEveryFace) {
    for (int face : kAllFaces)
        for (int c = 33; c < 127; ++c) {
            Ink ink = TextInk(face, 4, LeftText, BottomText, 100, 300, std::string(1, static_cast<char>(c)));
            EXPECT_FALSE(ink.empty()) << "face " << face << " char " << static_cast<char>(c);
        }
}
