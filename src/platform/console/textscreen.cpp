// The 80 x 25 text screen behind the console: cells written like the PC's text mode, and its picture in the 8 x 16 font.
#include "platform/console/textscreen.h"

#include <algorithm>
#include <cstring>

#include "platform/console/console_font.h"

namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
// The adapter blinks characters every 32 frames and the cursor every 16 (at its 70 Hz).
constexpr uint64_t kBlinkPeriodUs = 457143;
constexpr uint64_t kCursorPeriodUs = 228571;
// The cursor is the usual underline: the two rows above the cell's bottom row.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

struct Cell {
    unsigned char ch = ' ';
    uint8_t attr = 7;
};

Cell textCells[kTextRows][kTextCols];
int textAttr = 7;
int cursorCol = 0;
int cursorRow = 0;

void ScrollUp() {
    std::memmove(&textCells[0], &textCells[1], sizeof(Cell) * kTextCols * (kTextRows - 1));
    for (Cell& c : textCells[kTextRows - 1]) c = Cell{' ', static_cast<uint8_t>(textAttr)};
}

void LineFeed() {
    if (cursorRow + 1 < kTextRows)
        ++cursorRow;
    else
        ScrollUp();
}

}  // namespace

void TextScreenWrite(const std::string& cp852) {
    for (unsigned char b : cp852) {
        switch (b) {
        case '\r': cursorCol = 0; break;
        case '\n': LineFeed(); break;
        case '\b':
            if (cursorCol > 0) --cursorCol;
            break;
        case '\a': break;
        default:
            textCells[cursorRow][cursorCol] = Cell{b, static_cast<uint8_t>(textAttr)};
            // Like the adapter's teletype output, the cursor never rests past the last column.
            if (++cursorCol == kTextCols) {
                cursorCol = 0;
                LineFeed();
            }
        }
    }
}

void TextScreenSetAttr(int attr) { textAttr = attr & 0x8F; }

void TextScreenClear() {
    for (auto& row : textCells)
        for (Cell& c : row) c = Cell{' ', static_cast<uint8_t>(textAttr)};
    cursorCol = cursorRow = 0;
}

unsigned char TextScreenChar(int col, int row) {
    if (col < 0 || col >= kTextCols || row < 0 || row >= kTextRows) return 0;
    return textCells[row][col].ch;
}

int TextScreenAttr(int col, int row) {
    if (col < 0 || col >= kTextCols || row < 0 || row >= kTextRows) return 0;
    return textCells[row][col].attr;
}

int TextScreenCursorCol() { return cursorCol; }
int TextScreenCursorRow() { return cursorRow; }

uint64_t TextScreenNextChangeUs(uint64_t nowUs) {
    // Each blinks on for the first half of its period and off for the second.
    auto next = [nowUs](uint64_t period) {
        const uint64_t start = nowUs - nowUs % period;
        return nowUs % period < period / 2 ? start + period / 2 : start + period;
    };
    return std::min(next(kBlinkPeriodUs), next(kCursorPeriodUs));
}

void TextScreenRender(uint8_t* pixels, uint64_t nowUs) {
    const bool blinkShown = (nowUs % kBlinkPeriodUs) < kBlinkPeriodUs / 2;
    const bool cursorShown = (nowUs % kCursorPeriodUs) < kCursorPeriodUs / 2;
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            const Cell& cell = textCells[row][col];
            const uint8_t fg = cell.attr & 0x0F;
            const bool visible = !(cell.attr & 0x80) || blinkShown;
            const bool cursorHere = cursorShown && row == cursorRow && col == cursorCol;
            const uint8_t* glyph = kConsoleFont[cell.ch];
            for (int y = 0; y < kCellH; ++y) {
                uint8_t bits = visible ? glyph[y] : 0;
                // The cursor takes the colour of the cell's character, as on the adapter.
                if (cursorHere && y >= kCursorTop && y <= kCursorBottom) bits = 0xFF;
                uint8_t* out = pixels + (row * kCellH + y) * (kTextCols * kCellW) + col * kCellW;
                for (int x = 0; x < kCellW; ++x) out[x] = (bits & (0x80 >> x)) ? fg : 0;
            }
        }
    }
}
