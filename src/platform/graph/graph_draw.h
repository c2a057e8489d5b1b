// What the graphics library's own files share: the guard for calls before InitGraph and the clip box.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

// True when graphics are initialised; otherwise notes grNoInitGraph, and the call draws nothing.
bool GraphReady();

// The rectangle that drawing may touch, in screen coordinates (inclusive): the viewport when
// clipping is on, always within the screen.
struct ClipBox {
    int x1, y1, x2, y2;
};
ClipBox CurrentClip();

// A line in screen coordinates: pattern bit 15 first from (x1, y1), restarting at each line;
// thickness 3 adds a line on each side across the major direction. Clipped to clip.
void StrokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color, uint16_t pattern,
                int thickness, const ClipBox& clip);

// The rows of the built-in fill styles 0 to 11, and of the line styles 0 to 3.
extern const uint8_t kFillStylePatterns[12][8];
extern const uint16_t kLineStylePatterns[4];
