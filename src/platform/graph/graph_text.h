// What the text code's files share: the table of loaded fonts and their glyphs scaled per size.
// Only code under src/platform includes this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kFontSlots = 11;  // 0 the built-in font, 1 to 10 the stroked fonts by number
constexpr int kTextSizes = 10;
// How far from the glyph's origin its pixels are kept. The real faces stay within a few
// hundred pixels even at size 10; a spoilt image may put its points tens of thousands apart,
// and keeping all of those pixels could take gigabytes.
constexpr int kGlyphReach = 1024;

// A run of pixels of one glyph on one row, from the glyph's origin.
struct GlyphSpan {
    int16_t dy, dx, length;
};

// A glyph of no more than this many mask bytes also gets a mask (see SizedFont).
constexpr size_t kMostGlyphMaskBytes = 16384;

// A glyph's extent from its origin, inclusive; empty when x1 > x2.
struct GlyphBox {
    int16_t x1, y1, x2, y2;
};

struct LoadedFont;

// One font's glyphs worked out for one size, each glyph when it is first drawn: its points
// scaled to whole pixels from the glyph's origin (the pen position on the baseline), so that
// drawing only adds. Only the glyphs that the screens draw take memory.
struct SizedFont {
    double advance[256];       // pixels, kept fractional so that long lines do not drift
    const LoadedFont* font;    // the strokes, in the font's own units
    double sx, sy;             // pixels per unit across and down
    double capHeight;          // pixels from the baseline to the capital top
    // The same strokes rasterised once, when the glyph is first drawn: the pixels it covers,
    // as runs along its rows (filled in by RasteriseGlyph, hence mutable).
    mutable std::vector<GlyphSpan> spans;
    mutable uint32_t spanFirst[256], spanEnd[256];  // glyph c's runs are spanFirst[c] .. spanEnd[c]
    mutable GlyphBox box[256];
    mutable bool rasterised[256];
    // The same pixels as a mask over the glyph's box, a byte per pixel (0xFF where it draws),
    // each row padded to whole 8-byte words: a glyph on the page is drawn a word at a time.
    // maskWords[c] is the words per row, 0 when glyph c has no mask (empty, or too large).
    mutable std::vector<uint8_t> masks;
    mutable uint32_t maskFirst[256];
    mutable uint16_t maskWords[256];
};

struct LoadedFont {
    bool loaded = false;
    unsigned scaleX = 0, scaleY = 0;  // pixels per design unit at size 4, in thousandths
    int capTop = 0;                   // grid steps, negative
    uint32_t first[256] = {};
    uint16_t count[256] = {};
    int16_t advance[256] = {};
    std::vector<int16_t> xs, ys;
    std::array<std::unique_ptr<SizedFont>, kTextSizes> sized;
};

extern LoadedFont textFonts[kFontSlots];
// Raised whenever a font is loaded, so that nothing drawn with an older face counts as current.
extern uint32_t fontGeneration;

// Checks an image and, when it is sound, loads it into font; otherwise gives the error
// code (grInvalidFont) and leaves font as it was. Never reads outside size bytes.
int LoadFontImage(const unsigned char* image, std::size_t size, LoadedFont& font);
// The font number for a four-letter internal name, or -1.
int FontNumberForName(const unsigned char name[4]);
// The glyphs of a loaded font at a size 1 to 10, made on first use.
const SizedFont& SizedGlyphs(LoadedFont& font, int size);
// Works out glyph c's runs and box if it has none yet.
void RasteriseGlyph(const SizedFont& s, unsigned char c);
// Loads the built-in font into slot 0 if it is not there yet.
void EnsureDefaultFont();

// The text code's defaults for a new graphics mode, and its font table's start-up state.
void ResetTextSettings();
