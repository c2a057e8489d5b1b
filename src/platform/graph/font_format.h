// The stroked-font image format: written by tools/mkfont at build time, read by the text code.
//
// All numbers are little-endian. An image is a header, a table of 256 glyphs (one per
// code page 852 byte) and a list of vertices. Coordinates are in grid steps of a quarter
// of a design unit; x grows to the right from the pen position, y grows downwards from the
// baseline. A vertex whose x is kPenUp ends the current stroke; the next vertex starts a
// new one. The scales say how many pixels one design unit covers at size 4, the face's
// native size; they may differ across and down, so that a face can be narrow or squat.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fontimg {

inline constexpr unsigned char kSignature[8] = {'K', 'V', 'S', 'T', 'R', 'O', 'K', 0x1A};
inline constexpr uint16_t kVersion = 1;
inline constexpr int kGlyphCount = 256;
inline constexpr int kGridPerUnit = 4;
inline constexpr int16_t kPenUp = -32768;

// Byte offsets inside the header.
enum HeaderField : std::size_t {
    kOffSignature = 0,    // 8 bytes
    kOffVersion = 8,      // u16
    kOffName = 10,        // 4 letters, e.g. "TRIP"
    kOffTotalSize = 14,   // u32, the size of the whole image
    kOffGlyphCount = 18,  // u16, always 256
    kOffCapTop = 20,      // i16, grid steps: the capital top (negative, above the baseline)
    kOffXTop = 22,        // i16: the top of the small letters
    kOffDescent = 24,     // i16: the lowest descender (positive)
    kOffAscent = 26,      // i16: the highest point of any glyph (negative)
    kOffScaleX = 28,      // u16, pixels per design unit at size 4, in thousandths
    kOffScaleY = 30,      // u16
    kOffGlyphTable = 32,  // u32, offset of the glyph table
    kOffVertices = 36,    // u32, offset of the vertex list
    kOffVertexCount = 40, // u32
    kHeaderSize = 44,
};

// One glyph table entry: u32 first vertex, u16 vertex count, i16 advance (grid steps).
inline constexpr std::size_t kGlyphEntrySize = 8;
// One vertex: i16 x, i16 y.
inline constexpr std::size_t kVertexSize = 4;

// The ten text sizes as factors of the scales, size 4 being the face's own scale.
inline constexpr int kSizeFactor[10][2] = {
    {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
};

// Pixels per grid step at a text size, from a scale in thousandths: text drawing puts a
// vertex at lround(grid steps * this) from the pen, and the font maker fits small marks to it.
inline double PixelsPerStep(unsigned scaleMilli, int size) {
    return scaleMilli / 1000.0 / kGridPerUnit *
           (static_cast<double>(kSizeFactor[size - 1][0]) / kSizeFactor[size - 1][1]);
}

inline uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t ReadI16(const unsigned char* p) { return static_cast<int16_t>(ReadU16(p)); }
inline uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace fontimg

// The built-in font 0: a fixed-pitch face in the same format, linked with the other images.
struct BgiImage;
extern const BgiImage DefaultFontImage;
