// The mouse driver interface (functions 0, 1, 2, 3, 4 and 9) and the program's cursor shapes.
//
// Positions are screen pixels, x 0 to 639 and y 0 to 479; the buttons are the driver's bit
// mask (bit 0 left, bit 1 right, bit 2 middle). Without a driver the queries give 0 and
// MouseButtons never gives 1.
#pragma once

#include <cstdint>

// A graphics cursor: each pixel of the 16 x 16 square becomes
// (pixel AND screen-mask bit) XOR cursor-mask bit; bit 15 of a row is its leftmost pixel.
struct CursorShape {
    uint16_t screenMask[16];
    uint16_t cursorMask[16];
};

extern const CursorShape ArrowCursor;       // white arrow, black border; hot spot (0, 0)
extern const CursorShape BlackArrowCursor;  // the same arrow, all black
extern const CursorShape HandCursor;        // inverted outline of a pointing hand; hot spot (4, 0)

bool MouseReset(int& buttons);  // true when a driver answers; hides the cursor
void MouseShow(bool show);
void MouseGetStatus(int& buttons, int& x, int& y);
uint16_t MouseX();
uint16_t MouseY();
int MouseButtons();
void MouseSetPosition(int x, int y);
void MouseSetGraphicsCursor(int hotX, int hotY, const CursorShape& shape);
