// The text screen: teletype writes, scrolling, attributes, and its picture in the console font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console_font.h"
#include "platform/console/textscreen.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 400;

std::string RowText(int row, int from = 0, int count = kTextCols) {
    std::string s;
    for (int c = from; c < from + count; ++c) s += static_cast<char>(TextScreenChar(c, row));
    return s;
}

// The 8 x 16 pixels of one cell as bit rows, 1 where the pixel is not black, and the colour seen.
std::vector<uint8_t> CellBits(const std::vector<uint8_t>& px, int col, int row, int* colour = nullptr) {
    std::vector<uint8_t> bits(16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t v = px[(row * 16 + y) * kW + col * 8 + x];
            if (v) {
                bits[y] |= 0x80 >> x;
                if (colour) *colour = v;
            }
        }
    return bits;
}

std::vector<uint8_t> Render(uint64_t nowUs) {
    std::vector<uint8_t> px(kW * kH, 0xEE);
    TextScreenRender(px.data(), nowUs);
    return px;
}

class TextScreen : public ::testing::Test {
protected:
    void SetUp() override {
        TextScreenSetAttr(7);
        TextScreenClear();
    }
};

TEST_F(TextScreen, ControlCharactersMoveTheCursorLikeTheTeletype) {
    TextScreenWrite("Hello\r\nworld");
    EXPECT_EQ(RowText(0, 0, 6), "Hello ");
    EXPECT_EQ(RowText(1, 0, 6), "world ");
    EXPECT_EQ(TextScreenCursorCol(), 5);
    EXPECT_EQ(TextScreenCursorRow(), 1);

    TextScreenWrite("\rW");  // CR alone returns and overwrites
    EXPECT_EQ(RowText(1, 0, 5), "World");
    TextScreenWrite("\nx");  // LF alone goes down and keeps the column
    EXPECT_EQ(TextScreenChar(1, 2), 'x');
    TextScreenWrite("\b\bY");  // BS goes back without erasing
    EXPECT_EQ(RowText(2, 0, 3), "Yx ");
    TextScreenWrite("\r\b\b\a");  // BS stops at the left edge, BEL draws nothing
    EXPECT_EQ(TextScreenCursorCol(), 0);
    EXPECT_EQ(TextScreenCursorRow(), 2);
    EXPECT_EQ(TextScreenChar(0, 2), 'Y');
}

TEST_F(TextScreen, OtherControlBytesAreDrawnAsCharacters) {
    TextScreenWrite(std::string("\t\x1A\x01", 3));
    EXPECT_EQ(TextScreenChar(0, 0), 9);
    EXPECT_EQ(TextScreenChar(1, 0), 26);
    EXPECT_EQ(TextScreenChar(2, 0), 1);
    EXPECT_EQ(TextScreenCursorCol(), 3);
}

TEST_F(TextScreen, LongLineWrapsToTheNextRow) {
    TextScreenWrite(std::string(79, 'a'));
    EXPECT_EQ(TextScreenCursorCol(), 79);
    TextScreenWrite("b");
    EXPECT_EQ(TextScreenChar(79, 0), 'b');
    EXPECT_EQ(TextScreenCursorCol(), 0);
    EXPECT_EQ(TextScreenCursorRow(), 1);
    TextScreenWrite("c");
    EXPECT_EQ(TextScreenChar(0, 1), 'c');
}

TEST_F(TextScreen, WritingPastTheBottomScrollsUp) {
    for (int i = 0; i < kTextRows; ++i) TextScreenWrite("line" + std::to_string(i) + "\r\n");
    // 25 line ends from the top: the first line has gone and the bottom row is empty.
    EXPECT_EQ(RowText(0, 0, 6), "line1 ");
    EXPECT_EQ(RowText(23, 0, 7), "line24 ");
    EXPECT_EQ(RowText(24), std::string(kTextCols, ' '));
    EXPECT_EQ(TextScreenCursorRow(), 24);
    EXPECT_EQ(TextScreenCursorCol(), 0);

    // Wrapping from the last cell of the screen scrolls too.
    TextScreenWrite(std::string(kTextCols, 'z'));
    EXPECT_EQ(RowText(23), std::string(kTextCols, 'z'));
    EXPECT_EQ(RowText(22, 0, 7), "line24 ");
    EXPECT_EQ(TextScreenCursorRow(), 24);
}

TEST_F(TextScreen, EachCellKeepsTheAttributeItWasWrittenIn) {
    TextScreenSetAttr(14);
    TextScreenWrite("A");
    TextScreenSetAttr(128 + 4);
    TextScreenWrite("B");
    TextScreenSetAttr(7);
    TextScreenWrite("C");
    EXPECT_EQ(TextScreenAttr(0, 0), 14);
    EXPECT_EQ(TextScreenAttr(1, 0), 132);
    EXPECT_EQ(TextScreenAttr(2, 0), 7);
}

TEST_F(TextScreen, ClearBlanksEverythingAndHomesTheCursor) {
    TextScreenWrite("\r\n\r\n   xyz");
    TextScreenClear();
    EXPECT_EQ(TextScreenCursorCol(), 0);
    EXPECT_EQ(TextScreenCursorRow(), 0);
    for (int r = 0; r < kTextRows; ++r) EXPECT_EQ(RowText(r), std::string(kTextCols, ' ')) << "row " << r;
}

TEST_F(TextScreen, RenderDrawsGlyphsInTheirForegroundOnBlack) {
    // Byte DB is the full block and DF the upper half block in CP852: shapes known without the font.
    TextScreenWrite("\r\n\r\n");
    TextScreenSetAttr(12);
    TextScreenWrite(std::string("  \xDB\xDF", 4));
    TextScreenSetAttr(10);
    TextScreenWrite("A");
    TextScreenWrite("\r\n\r\n");  // the cursor goes out of the way
    auto px = Render(0);

    int colour = -1;
    EXPECT_EQ(CellBits(px, 2, 2, &colour), std::vector<uint8_t>(16, 0xFF));
    EXPECT_EQ(colour, 12);
    std::vector<uint8_t> upper(16, 0);
    for (int y = 0; y < 8; ++y) upper[y] = 0xFF;
    EXPECT_EQ(CellBits(px, 3, 2), upper);

    // 'A' lands in its own cell with the font's bit order (bit 7 leftmost), in its colour.
    std::vector<uint8_t> a(kConsoleFont['A'], kConsoleFont['A'] + 16);
    EXPECT_EQ(CellBits(px, 4, 2, &colour), a);
    EXPECT_EQ(colour, 10);
    EXPECT_EQ(CellBits(px, 1, 2), std::vector<uint8_t>(16, 0));

    // Every pixel is a colour index; nothing of the buffer is left untouched.
    for (uint8_t v : px) ASSERT_LT(v, 16);
}

TEST(ConsoleFont, CoversTheCzechLettersAndTheLineDrawing) {
    // Each pair must be two different, non-blank glyphs: the accent is really there.
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {0x9F, 'c'}, {0xD8, 'e'}, {0xFD, 'r'}, {0xE7, 's'}, {0xA7, 'z'}, {0x85, 'u'},
        {0xB7, 'E'}, {0xAC, 'C'}, {0xA0, 'a'}, {0xEC, 'y'}, {0xCD, 0xBA}, {0xB1, 0xB0},
    };
    auto blank = [](unsigned char b) {
        for (int y = 0; y < 16; ++y)
            if (kConsoleFont[b][y]) return false;
        return true;
    };
    for (auto [accented, plain] : pairs) {
        EXPECT_FALSE(blank(accented)) << int(accented);
        EXPECT_FALSE(blank(plain)) << int(plain);
        EXPECT_NE(std::vector<uint8_t>(kConsoleFont[accented], kConsoleFont[accented] + 16),
                  std::vector<uint8_t>(kConsoleFont[plain], kConsoleFont[plain] + 16))
            << int(accented) << " vs " << int(plain);
    }
    EXPECT_TRUE(blank(' '));
    EXPECT_TRUE(blank(0xFF));  // no-break space
}

TEST_F(TextScreen, BlinkingCellsAndTheCursorBlinkAtTheirOwnPace) {
    TextScreenSetAttr(128 + 15);
    TextScreenWrite(std::string(1, '\xDB'));
    TextScreenSetAttr(15);
    TextScreenWrite(std::string(1, '\xDB'));  // the cursor now rests on cell (2, 0)

    int blinkChanges = 0, cursorChanges = 0, steadyChanges = 0;
    bool lastBlink = false, lastCursor = false, lastSteady = false;
    for (uint64_t t = 0; t <= 2000000; t += 5000) {
        auto px = Render(t);
        bool blink = CellBits(px, 0, 0)[4] != 0;
        bool steady = CellBits(px, 1, 0)[4] != 0;
        auto cursorCell = CellBits(px, 2, 0);
        bool cursor = cursorCell[14] == 0xFF;
        for (int y = 0; y < 12; ++y) ASSERT_EQ(cursorCell[y], 0) << "the cursor is only an underline";
        if (t > 0) {
            blinkChanges += blink != lastBlink;
            cursorChanges += cursor != lastCursor;
            steadyChanges += steady != lastSteady;
        } else {
            EXPECT_TRUE(steady);
        }
        lastBlink = blink, lastCursor = cursor, lastSteady = steady;
    }
    // About 2 Hz for characters (8 changes in 2 s) and faster for the cursor; steady cells never change.
    EXPECT_GE(blinkChanges, 6);
    EXPECT_LE(blinkChanges, 10);
    EXPECT_GT(cursorChanges, blinkChanges);
    EXPECT_LE(cursorChanges, 24);
    EXPECT_EQ(steadyChanges, 0);
}

// A waiting text screen sleeps until the next change of its blinking: none may come before it,
// and one must come at it, for the cursor and for a blinking cell alike.
TEST_F(TextScreen, TheNextChangeIsTheFirstMomentThePictureBlinks) {
    TextScreenSetAttr(128 + 15);
    TextScreenWrite("\xDB\xDB");
    for (uint64_t now : {0ull, 1ull, 114284ull, 114285ull, 114286ull, 228570ull, 228571ull, 457142ull, 457143ull,
                         5000000ull, 5142857ull, 123456789ull}) {
        const uint64_t next = TextScreenNextChangeUs(now);
        ASSERT_GT(next, now);
        ASSERT_LE(next - now, 114286u) << "the cursor changes at least this often";
        const auto before = Render(now);
        // Sampled between, and exactly one microsecond before the change: still the same picture.
        for (uint64_t t : {now + (next - now) / 3, now + 2 * (next - now) / 3, next - 1})
            EXPECT_EQ(Render(t), before) << "the picture changed before " << next << " (now " << now << ", at " << t << ")";
        EXPECT_NE(Render(next), Render(next - 1)) << "nothing changed at " << next << " (now " << now << ")";
    }
}

}  // namespace
