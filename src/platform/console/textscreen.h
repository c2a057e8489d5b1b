// The 80 x 25 text screen that the console writes into, as the window shows it while graphics are off.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>
#include <string>

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;

// Console output: CP852 bytes; CR returns to column 0, LF moves down (scrolling at the bottom),
// BS moves back, BEL is ignored; other bytes are drawn in the current attribute.
void TextScreenWrite(const std::string& cp852);
void TextScreenSetAttr(int attr);  // foreground 0..15 plus 128 blink; background black
void TextScreenClear();            // also homes the cursor
// Cell contents, for tests: the character and the attribute at (col, row).
unsigned char TextScreenChar(int col, int row);
int TextScreenAttr(int col, int row);
int TextScreenCursorCol();
int TextScreenCursorRow();
// Renders the screen as colour indices, 640 x 400, with the 8 x 16 font and a blinking
// text cursor; blinking cells and the cursor follow the program's clock.
void TextScreenRender(uint8_t* pixels /* 640 * 400 */, uint64_t nowUs);
// The first moment after nowUs at which the blinking (cells or cursor) changes the picture:
// a screen that only waits has nothing to show before it.
uint64_t TextScreenNextChangeUs(uint64_t nowUs);
