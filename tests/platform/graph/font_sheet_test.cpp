// The font sheet: every face at sizes 1 to 10 with a Czech pangram, and the Small face's Czech
// capitals enlarged, written as font-sheet.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "font_ink.h"
#include "platform/host/png_encoder.h"
#include "platform/host/write_beside.h"

namespace {

constexpr int kSheetWidth = 1280;  // two page widths: long lines show their second half too

struct Sheet {
    std::vector<uint32_t> colours;  // kSheetWidth x rows
    int rows = 0;
};

void AppendBand(Sheet& sheet, int y1, int y2, const std::vector<uint8_t>& left, const std::vector<uint8_t>& right) {
    for (int y = y1; y <= y2; ++y) {
        for (int half = 0; half < 2; ++half) {
            const std::vector<uint8_t>& page = half ? right : left;
            for (int x = 0; x < kPageWidth; ++x) sheet.colours.push_back(kEgaColours[page[y * kPageWidth + x] & 15]);
        }
        ++sheet.rows;
    }
}

std::vector<uint8_t> PageCopy() {
    return std::vector<uint8_t>(&graphPage.pixels[0][0], &graphPage.pixels[0][0] + kPageWidth * kPageHeight);
}

// One line of text in both halves of the sheet; the band kept spans its ink.
bool AddLine(Sheet& sheet, int font, int size, int colour, const std::string& text) {
    SetColor(colour);
    SetTextStyle(font, 0, size);
    SetTextJustify(LeftText, BottomText);
    ClearDevice();
    OutTextXY(6, 300, text);
    std::vector<uint8_t> left = PageCopy();
    Ink ink = PageInk();
    ClearDevice();
    OutTextXY(6 - kPageWidth, 300, text);
    std::vector<uint8_t> right = PageCopy();
    Ink second = PageInk();
    if (ink.empty()) return false;
    int y1 = std::min(ink.minY, second.empty() ? ink.minY : second.minY) - 3;
    int y2 = std::max(ink.maxY, second.empty() ? ink.maxY : second.maxY) + 3;
    AppendBand(sheet, std::max(y1, 0), std::min(y2, kPageHeight - 1), left, right);
    return true;
}

// One line of text enlarged `times` times, pixel for pixel, so that the marks of a small face
// can be read on the sheet; its start fills the sheet's width.
bool AddEnlargedLine(Sheet& sheet, int font, int size, int colour, const std::string& text, int times) {
    SetColor(colour);
    SetTextStyle(font, 0, size);
    SetTextJustify(LeftText, BottomText);
    ClearDevice();
    OutTextXY(2, 300, text);
    Ink ink = PageInk();
    if (ink.empty()) return false;
    for (int y = std::max(ink.minY - 2, 0); y <= std::min(ink.maxY + 2, kPageHeight - 1); ++y) {
        for (int k = 0; k < times; ++k) {
            for (int x = 0; x < kSheetWidth; ++x) sheet.colours.push_back(kEgaColours[graphPage.pixels[y][x / times] & 15]);
            ++sheet.rows;
        }
    }
    return true;
}

// Written beside the target and renamed, so that a failed run leaves the old sheet.
bool WriteSheet(const std::string& path, const Sheet& sheet) {
    std::string png, error;
    return EncodePng(sheet.colours.data(), kSheetWidth, sheet.rows, png, error) && WriteFileBeside(path, png);
}

}  // namespace

using FontSheet = FontPageTest;

TEST_F(FontSheet, EveryFaceAtEverySizeGoesIntoTheSheet) {
    const std::string pangram = Utf8ToCp852("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const std::string capitals = Utf8ToCp852("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY  ÄÔĹĽŔ ĄĘŁŃŚŹŻ ÖÜŐŰ");
    const std::string rest = Utf8ToCp852("äôĺľŕ ąęłńśźż öüőű ëâîăçşţđ ĐÇŞŢ ß § ° × ÷ « » ¤ ¬ 0123456789 ?!.,;:()[]{}<>|/@#$%&*+=");
    const std::string czechPairs = Utf8ToCp852("AÁ CČ DĎ EÉĚ IÍ NŇ OÓ RŘ SŠ TŤ UÚŮ YÝ ZŽ");
    const std::string czechWords = Utf8ToCp852("ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
    struct Face {
        int number;
        const char* label;
    };
    const Face faces[] = {{DefaultFont, "0 built-in"}, {TriplexFont, "1 Triplex"},   {SmallFont, "2 Small"},
                          {SansSerifFont, "3 SansSerif"}, {GothicFont, "4 Gothic"}, {ScriptFont, "5 Script"},
                          {SimplexFont, "6 Simplex"},  {TriplexScrFont, "7 TriplexScript"},
                          {LcomFont, "8 Lcom"},        {EuroFont, "9 Euro"}};
    Sheet sheet;
    for (const Face& f : faces) {
        EXPECT_TRUE(AddLine(sheet, SimplexFont, 2, 11, f.label)) << f.label;
        for (int size = 1; size <= 10; ++size)
            EXPECT_TRUE(AddLine(sheet, f.number, size, 15, pangram)) << f.label << " size " << size;
        EXPECT_TRUE(AddLine(sheet, f.number, 4, 14, capitals)) << f.label;
        EXPECT_TRUE(AddLine(sheet, f.number, 4, 10, rest)) << f.label;
        if (f.number == SmallFont) {
            // The Czech capitals beside their letters as the help pages (size 5) and the
            // footers (size 4) draw them, four times enlarged.
            EXPECT_TRUE(AddLine(sheet, SimplexFont, 2, 11, "2 Small, sizes 5 and 4, four times enlarged"));
            for (int size : {5, 4}) {
                EXPECT_TRUE(AddEnlargedLine(sheet, SmallFont, size, 15, czechPairs, 4)) << size;
                EXPECT_TRUE(AddEnlargedLine(sheet, SmallFont, size, 14, czechWords, 4)) << size;
            }
        }
    }
    ASSERT_GT(sheet.rows, 0);
    // The sheet goes into the build tree; KVELIN_DOCS_DIR=docs refreshes the committed copy.
    const char* docs = std::getenv("KVELIN_DOCS_DIR");
    std::string dir = docs ? docs : std::string(KVELIN_BINARY_DIR) + "/docs";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WriteSheet(dir + "/font-sheet.png", sheet));
}
