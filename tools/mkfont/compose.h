// Building the letters and signs of code page 852 that a Hershey face lacks, from its own
// letters and from diacritic strokes drawn to match the face's weight.
#pragma once

#include <array>
#include <vector>

#include "hershey.h"

// What the composer needs to know about a face.
struct FaceShape {
    double capTop;  // the top of the capitals (negative, above the baseline)
    double xTop;    // the top of the small letters
    int weight;     // 1 single strokes, 2 doubled, 3 tripled
    double tallMarks;  // how far marks over capitals and ascenders reach, as a share of the usual
};

// The face's glyphs for all 256 bytes of code page 852: ASCII from the Hershey set, the
// accented letters composed, the signs that can be drawn drawn, the rest left empty with
// the advance of a space.
std::array<Glyph, 256> ComposeCodePage(const std::vector<Glyph>& ascii, const FaceShape& face);

// The extreme heights of a glyph's strokes; false when it has none.
bool InkExtent(const Glyph& g, double& minX, double& maxX, double& minY, double& maxY);
