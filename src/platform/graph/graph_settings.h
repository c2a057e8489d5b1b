// The drawing settings' tables and the clip box that the viewport gives.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

// The rows of the built-in fill styles 0 to 11, and of the line styles 0 to 3.
extern const uint8_t kFillStylePatterns[12][8];
extern const uint16_t kLineStylePatterns[4];

// The rectangle that drawing may touch, in screen coordinates (inclusive): the viewport when
// clipping is on, always within the screen.
struct ClipBox {
    int x1, y1, x2, y2;
};
ClipBox CurrentClip();
