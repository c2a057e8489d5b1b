// The Czech capitals as drawn at the sizes the screens use: each tells itself apart from its
// base letter and from the other accented forms of that letter, the acute rises to the right,
// the caron has its point, and no mark changes a letter's advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "font_ink.h"

namespace {

// The pixels one glyph sets, from a fixed pen position on a blank page. Glyphs are rounded
// to whole pixels from the pen's pixel, so the same glyph always sets the same pattern.
using Pixels = std::set<std::pair<int, int>>;  // (x, y)

constexpr int kPenX = 200, kPenY = 240;

Pixels GlyphPixels(int font, int size, const std::string& glyph) {
    ClearDevice();
    SetTextStyle(font, 0, size);
    SetTextJustify(LeftText, BottomText);
    OutTextXY(kPenX, kPenY, glyph);
    Pixels px;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (graphPage.pixels[y][x]) px.emplace(x, y);
    return px;
}

int PixelsApart(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (const auto& p : a) n += !b.count(p);
    for (const auto& p : b) n += !a.count(p);
    return n;
}

// The glyph as rows of '#' and '.', for a failure message.
std::string Picture(const Pixels& px) {
    if (px.empty()) return "(nothing)\n";
    int x1 = 1 << 20, x2 = -1, y1 = 1 << 20, y2 = -1;
    for (const auto& [x, y] : px) x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    std::string s;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) s += px.count({x, y}) ? '#' : '.';
        s += '\n';
    }
    return s;
}

enum Mark { Acute, Caron, Ring };

struct Capital {
    const char* letter;  // UTF-8
    char base;
    Mark mark;
};

const Capital kCzechCapitals[] = {
    {"Á", 'A', Acute}, {"Č", 'C', Caron}, {"Ď", 'D', Caron}, {"É", 'E', Acute}, {"Ě", 'E', Caron},
    {"Í", 'I', Acute}, {"Ň", 'N', Caron}, {"Ó", 'O', Acute}, {"Ř", 'R', Caron}, {"Š", 'S', Caron},
    {"Ť", 'T', Caron}, {"Ú", 'U', Acute}, {"Ů", 'U', Ring},  {"Ý", 'Y', Acute}, {"Ž", 'Z', Caron},
};

// The other capitals of the code page with a mark over the same letters: a Czech capital
// must not be taken for one of these either (Č for Ć, Ž for Ź or Ż, Ú for Ü or Ű, ...).
struct Marked {
    const char* letter;
    char base;
};
const Marked kOtherMarkedCapitals[] = {
    {"Ä", 'A'}, {"Â", 'A'}, {"Ă", 'A'}, {"Ć", 'C'}, {"Ë", 'E'}, {"Î", 'I'}, {"Ń", 'N'}, {"Ö", 'O'},
    {"Ô", 'O'}, {"Ő", 'O'}, {"Ŕ", 'R'}, {"Ś", 'S'}, {"Ü", 'U'}, {"Ű", 'U'}, {"Ź", 'Z'}, {"Ż", 'Z'},
};

// The Small face at the sizes the screens draw it: 5 for the help pages, the go-to prompt's
// page and the menu's "(c)" line, 4 for the footers and the credits' hint.
struct Style {
    int font, size;
    const char* name;
};
const Style kSmallStyles[] = {{SmallFont, 4, "Small 4"}, {SmallFont, 5, "Small 5"}};

std::string Cp(const char* utf8) {
    std::string s = Utf8ToCp852(utf8);
    EXPECT_EQ(s.size(), 1u) << utf8;
    return s;
}

// The mark's own pixels: what the capital draws above the top of its base letter.
Pixels MarkPixels(const Pixels& accented, const Pixels& base) {
    int top = 1 << 20;
    for (const auto& p : base) top = std::min(top, p.second);
    Pixels mark;
    for (const auto& p : accented)
        if (p.second < top) mark.insert(p);
    return mark;
}

struct Column {
    int top = 1 << 20, bottom = -1;
};

std::vector<Column> Columns(const Pixels& px, int& x1) {
    x1 = 1 << 20;
    int x2 = -1;
    for (const auto& p : px) x1 = std::min(x1, p.first), x2 = std::max(x2, p.first);
    std::vector<Column> cols(px.empty() ? 0 : x2 - x1 + 1);
    for (const auto& [x, y] : px) {
        Column& c = cols[x - x1];
        c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
    }
    return cols;
}

// Rising to the right: its right end starts higher and ends higher than its left end.
bool RisesToTheRight(const Pixels& mark) {
    int x1;
    std::vector<Column> cols = Columns(mark, x1);
    if (cols.size() < 2) return false;
    const Column &left = cols.front(), &right = cols.back();
    return right.top < left.top && right.bottom < left.bottom;
}

// A point: the lowest pixels only in the middle columns, both outer columns wholly above them.
bool ShowsItsPoint(const Pixels& mark) {
    int x1;
    std::vector<Column> cols = Columns(mark, x1);
    if (cols.size() < 3) return false;
    int bottom = -1;
    for (const Column& c : cols) bottom = std::max(bottom, c.bottom);
    return cols.front().bottom < bottom && cols.back().bottom < bottom;
}

}  // namespace

using CzechCapitals = FontPageTest;

TEST_F(CzechCapitals, EachDiffersFromItsBaseAndItsSiblingsByThreePixels) {
    std::vector<Marked> marked;
    for (const Capital& c : kCzechCapitals) marked.push_back({c.letter, c.base});
    for (const Marked& o : kOtherMarkedCapitals) marked.push_back(o);
    for (const Style& st : kSmallStyles) {
        for (const Capital& c : kCzechCapitals) {
            const std::string letter = Cp(c.letter);
            const Pixels mine = GlyphPixels(st.font, st.size, letter);
            const Pixels base = GlyphPixels(st.font, st.size, std::string(1, c.base));
            EXPECT_GE(PixelsApart(mine, base), 3) << st.name << " " << c.letter << " against " << c.base << "\n"
                                                  << Picture(mine) << "\n" << Picture(base);
            for (const Marked& other : marked) {
                if (other.base != c.base || Cp(other.letter) == letter) continue;
                const Pixels theirs = GlyphPixels(st.font, st.size, Cp(other.letter));
                EXPECT_GE(PixelsApart(mine, theirs), 3)
                    << st.name << " " << c.letter << " against " << other.letter << "\n"
                    << Picture(mine) << "\n" << Picture(theirs);
            }
        }
    }
}

TEST_F(CzechCapitals, TheAcuteRisesToTheRightAndTheCaronShowsItsPoint) {
    for (const Style& st : kSmallStyles) {
        for (const Capital& c : kCzechCapitals) {
            if (c.mark == Ring) continue;
            const Pixels mine = GlyphPixels(st.font, st.size, Cp(c.letter));
            const Pixels base = GlyphPixels(st.font, st.size, std::string(1, c.base));
            const Pixels mark = MarkPixels(mine, base);
            if (c.mark == Acute) {
                EXPECT_TRUE(RisesToTheRight(mark)) << st.name << " " << c.letter << "\n" << Picture(mine);
            } else {
                EXPECT_TRUE(ShowsItsPoint(mark)) << st.name << " " << c.letter << "\n" << Picture(mine);
            }
        }
    }
}

TEST_F(CzechCapitals, MarksLeaveTheAdvanceOfTheLetter) {
    for (const Style& st : kSmallStyles) {
        SetTextStyle(st.font, 0, st.size);
        for (const Capital& c : kCzechCapitals) {
            const std::string base(1, c.base);
            EXPECT_EQ(TextWidth(Cp(c.letter)), TextWidth(base)) << st.name << " " << c.letter;
            // A word's width adds up the unrounded advances: ten in a row show a change too
            // small for one letter's rounded width.
            std::string ten, tenBase;
            for (int i = 0; i < 10; ++i) ten += Cp(c.letter), tenBase += base;
            EXPECT_EQ(TextWidth(ten), TextWidth(tenBase)) << st.name << " " << c.letter;
        }
    }
}
