// The drawing settings: colours, fill and line styles, the viewport.
#include <cstring>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/graph/graph_settings.h"
#include "platform/graph/graph_state.h"
#include "platform/machine/picture_changes.h"

// Rows of the built-in fills, top row first, bit 7 the leftmost pixel.
const uint8_t kFillStylePatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty: the background
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 2 horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 thin slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // 4 thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // 5 thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
};

// Solid, dotted, centre and dashed; bit 15 is the first pixel of a line.
const uint16_t kLineStylePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

namespace {

// The last pattern given to SetFillPattern, for SetFillStyle (UserFill, colour).
uint8_t userFillPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

void SetColor(int color) {
    if (!GraphReady()) return;
    graphSettings.color = color & 15;
}

int GetColor() { return graphSettings.color; }

void SetBkColor(int color) {
    if (!GraphReady()) return;
    color &= 15;
    // The page keeps indices; index 0 shows the background colour, so the change shows at once.
    if (graphPage.palette[0] != kEgaColours[color]) {
        graphPage.palette[0] = kEgaColours[color];
        MarkPageChanged();
    }
    if (graphSettings.bkColor != color) {
        graphSettings.bkColor = color;
        BkEvent("bkcolor " + std::to_string(color));
    }
}

int GetBkColor() { return graphSettings.bkColor; }

void SetFillStyle(int pattern, int color) {
    if (!GraphReady()) return;
    if (pattern < EmptyFill || pattern > UserFill) {
        graphLastError = grError;
        return;
    }
    const uint8_t* rows = pattern == UserFill ? userFillPattern : kFillStylePatterns[pattern];
    std::memcpy(graphSettings.fillPattern, rows, 8);
    graphSettings.fillStyle = pattern;
    graphSettings.fillColor = color & 15;
}

void SetFillPattern(const uint8_t pattern[8], int color) {
    if (!GraphReady()) return;
    if (pattern == nullptr) {
        graphLastError = grError;
        return;
    }
    std::memcpy(userFillPattern, pattern, 8);
    std::memcpy(graphSettings.fillPattern, pattern, 8);
    graphSettings.fillStyle = UserFill;
    graphSettings.fillColor = color & 15;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
    if (!GraphReady()) return;
    if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
        graphLastError = grError;
        return;
    }
    graphSettings.lineStyle = style;
    graphSettings.linePattern = style == UserBitLn ? (pattern & 0xFFFF) : kLineStylePatterns[style];
    graphSettings.lineThickness = thickness;
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
    if (!GraphReady()) return;
    if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
        graphLastError = grError;
        return;
    }
    graphSettings.vpX1 = x1;
    graphSettings.vpY1 = y1;
    graphSettings.vpX2 = x2;
    graphSettings.vpY2 = y2;
    graphSettings.vpClip = clip;
}

ClipBox CurrentClip() {
    if (!graphSettings.vpClip) return {0, 0, kPageWidth - 1, kPageHeight - 1};
    return {graphSettings.vpX1, graphSettings.vpY1, graphSettings.vpX2, graphSettings.vpY2};
}
