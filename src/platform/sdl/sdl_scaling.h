// How the window resamples the 640 x 480 screen area into its place (area_placement.h): plain arithmetic, no SDL.
#pragma once

#include <cstdint>
#include <vector>

// One axis of the resampling, sharp as a picture first enlarged by the next whole factor and
// then smoothed down to the target: output pixel i shows source pixel first[i], mixed towards
// first[i] + 1 by weight[i] / 256. Only pixels where two source pixels meet are mixed; at a
// whole scale none is.
struct AxisSamples {
    int source = 0, target = 0;
    int whole = 0;  // k when each source pixel is k output pixels, none mixed; else 0
    std::vector<int> first;
    std::vector<uint16_t> weight;  // 0 to 255
    // For each source pixel, the first and the last output pixel that its colour reaches.
    std::vector<int> lowestOut, highestOut;
};
AxisSamples SampleAxis(int source, int target);

// The source pixel under output pixel i (0 to target - 1, clamped): the one whose colour the
// pixel mostly shows, so that a click lands on what the player sees there.
int SourcePixelAt(int i, int source, int target);
// An output pixel that shows source pixel s, the middle one of those that do (for moving the
// desktop's pointer to a place of the area).
int OutputPixelOf(int s, int source, int target);

// The colour weight / 256 of the way from a to b (0xAARRGGBB; the result is opaque).
inline uint32_t MixColours(uint32_t a, uint32_t b, unsigned weight) {
    if (a == b || weight == 0) return a | 0xFF000000u;
    const unsigned keep = 256 - weight;
    const uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t g = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// Paints output pixels ox1..ox2 x oy1..oy2 (inclusive, relative to the picture's corner) of
// the area resampled by cols and rows; rows[y] gives area row y's 640 colours. out points at
// output pixel (ox1, oy1); pitch is in pixels.
void ScaleArea(const AxisSamples& cols, const AxisSamples& rows, const uint32_t* const* areaRows, int ox1, int oy1,
               int ox2, int oy2, uint32_t* out, int pitch);
// The same with area row y's colours from rowAt(y, x1, x2, context), which is asked for each
// row once: its answer must hold the colours of columns x1 to x2 (at least) and need last only
// until it is asked again.
using AreaRowSource = const uint32_t* (*)(int y, int x1, int x2, void* context);
void ScaleArea(const AxisSamples& cols, const AxisSamples& rows, AreaRowSource rowAt, void* context, int ox1,
               int oy1, int ox2, int oy2, uint32_t* out, int pitch);
