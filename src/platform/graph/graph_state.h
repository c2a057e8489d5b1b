// The graphics library's state, shared by its drawing, text and font code and by the frame composer.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;

// The 16 EGA/VGA colours as 0xRRGGBB.
extern const uint32_t kEgaColours[16];

struct GraphSettings {
    int color = 15;
    int bkColor = 0;
    int fillStyle = 1;          // FillStyle
    int fillColor = 15;
    uint8_t fillPattern[8] = {};  // the rows of the current fill (also of the built-in styles)
    int lineStyle = 0;
    unsigned linePattern = 0xFFFF;
    int lineThickness = 1;
    int font = 0;
    int textDirection = 0;
    int textSize = 1;
    int textHoriz = 0;
    int textVert = 2;
    int vpX1 = 0, vpY1 = 0, vpX2 = 639, vpY2 = 479;
    bool vpClip = true;
};

struct GraphPage {
    uint8_t pixels[kPageHeight][kPageWidth];  // colour indices 0..15
    uint32_t palette[16];                     // what each index shows
};

extern GraphPage graphPage;          // the one page of the screen
extern GraphSettings graphSettings;  // the current drawing settings
extern bool graphInitialised;        // InitGraph succeeded and CloseGraph has not come yet
extern int graphLastError;           // what GraphResult reports next

// Where the page changed last: every pixel that takes a new colour stamps its 16 x 16 tile
// with a fresh number, so that a drawing can tell whether its pixels were touched since.
constexpr int kTileSize = 16;
constexpr int kTilesX = kPageWidth / kTileSize, kTilesY = kPageHeight / kTileSize;
extern uint64_t pageTileStamp[kTilesY][kTilesX];
extern uint64_t pageStamp;  // the latest stamp given
inline void StampPixel(int x, int y) { pageTileStamp[y / kTileSize][x / kTileSize] = ++pageStamp; }
// The same for a run of pixels x1 to x2 on row y.
inline void StampRun(int x1, int x2, int y) {
    uint64_t* row = pageTileStamp[y / kTileSize];
    const uint64_t stamp = ++pageStamp;
    for (int tx = x1 / kTileSize; tx <= x2 / kTileSize; ++tx) row[tx] = stamp;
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
// Puts the settings back to their defaults (InitGraph, SetGraphMode).
void ResetGraphSettings();
// The text code's defaults for a new graphics mode, and its font table's start-up state.
void ResetTextSettings();
