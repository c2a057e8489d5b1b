// What changed in the window's 640 x 480 area since it was last painted, sent as few rectangles as pay: plain arithmetic, no SDL.
#pragma once

#include <cstdint>

#include "platform/display/area_placement.h"

// An area rectangle, inclusive at both ends.
struct AreaRect {
    int x1, y1, x2, y2;
};

// Compares row y of a new frame with the row as shown, copies the pixels that differ into it
// and notes where they lie; gives how many differ.
int NoteRowChanges(int y, const uint8_t* row, uint8_t* shown);
// Every pixel of the area is to be painted.
void MarkWholeAreaChanged();
// Nothing is left to paint.
void ClearAreaChanges();
// Whether anything is to be painted.
bool AreaChanged();
// The changes as at most `most` rectangles (up to 256) that together cover every changed pixel, each
// pixel of them in one only where the rows' runs allow; gives their number.
int ChangedAreaRects(AreaRect* rects, int most);
