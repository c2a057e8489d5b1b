// The picture's place in the window or the page: the largest 4:3 rectangle, whole scales where they fit.
#include "platform/display/area_placement.h"

#include <algorithm>
#include <cstdint>

AreaPlacement PlaceArea(int outW, int outH, bool wholeScalesOnly) {
    AreaPlacement p;
    if (outW <= 0 || outH <= 0) return p;
    // The largest 4:3 rectangle: the whole width, or the whole height.
    int w = outW, h = outH;
    if (int64_t(outW) * kAreaH <= int64_t(outH) * kAreaW) {
        h = static_cast<int>(int64_t(outW) * kAreaH / kAreaW);
    } else {
        w = static_cast<int>(int64_t(outH) * kAreaW / kAreaH);
    }
    const int fits = std::min(outW / kAreaW, outH / kAreaH);
    // A whole scale that leaves at most a pixel of the rectangle unused fills it.
    if (fits >= 1 && (wholeScalesOnly || (w - kAreaW * fits <= 1 && h - kAreaH * fits <= 1))) {
        w = kAreaW * fits;
        h = kAreaH * fits;
        p.whole = fits;
    } else {
        p.whole = 0;
    }
    p.w = std::max(1, w);
    p.h = std::max(1, h);
    p.x = (outW - p.w) / 2;
    p.y = (outH - p.h) / 2;
    return p;
}
