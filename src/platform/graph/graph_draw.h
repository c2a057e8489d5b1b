// The drawing primitives that the library's other files draw with, and the page's tile stamps.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

#include "platform/graph/graph_settings.h"
#include "platform/graph/graph_state.h"

// A line in screen coordinates: pattern bit 15 first from (x1, y1), restarting at each line;
// thickness 3 adds a line on each side across the major direction. Clipped to clip.
void StrokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color, uint16_t pattern,
                int thickness, const ClipBox& clip);

// Where the page changed last: every pixel that takes a new colour stamps its tile (16 pixels
// across, 32 rows down) with a fresh number, so that a drawing can tell whether its pixels
// were touched since. Taller tiles cost a repaint's fills more rows to compare, and less
// bookkeeping; of 8 to 64 across and 4 to 48 down, these were among the fastest on both pages.
constexpr int kTileWidth = 16, kTileHeight = 32;
constexpr int kTilesX = kPageWidth / kTileWidth, kTilesY = kPageHeight / kTileHeight;
extern uint64_t pageTileStamp[kTilesY][kTilesX];
extern uint64_t pageStamp;  // the latest stamp given
inline void StampPixel(int x, int y) { pageTileStamp[y / kTileHeight][x / kTileWidth] = ++pageStamp; }
// The same for a run of pixels x1 to x2 on row y.
inline void StampRun(int x1, int x2, int y) {
    uint64_t* row = pageTileStamp[y / kTileHeight];
    const uint64_t stamp = ++pageStamp;
    for (int tx = x1 / kTileWidth; tx <= x2 / kTileWidth; ++tx) row[tx] = stamp;
}
// Stamps the tiles of a rectangle in screen coordinates (inclusive, inside the screen).
void StampRect(int x1, int y1, int x2, int y2);
// The latest stamp of any tile that the rectangle touches.
uint64_t RectStamp(int x1, int y1, int x2, int y2);

// Sets one pixel in screen coordinates if it lies inside the screen (and the viewport when
// clipping is on); marks the page changed when the pixel really changes.
void PlotScreenPixel(int x, int y, int color);
// A solid, thin line in screen coordinates, clipped like PlotScreenPixel: stroked text uses it.
void DrawSolidSegment(int x1, int y1, int x2, int y2, int color);
