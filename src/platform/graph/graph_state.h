// The graphics library's state, shared by its drawing, text and font code and by the frame composer.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;

// The 16 EGA/VGA colours as 0xRRGGBB: what the page starts with, and what the text screen shows.
inline constexpr uint32_t kEgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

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

// True when graphics are initialised; otherwise notes grNoInitGraph, and the call draws nothing.
bool GraphReady();
// Puts the settings back to their defaults (InitGraph, SetGraphMode).
void ResetGraphSettings();
