// Building the letters and signs of code page 852 that a Hershey face lacks, from its own
// letters and from diacritic strokes drawn to match the face's weight.
#pragma once

#include <array>
#include <vector>

#include "hershey.h"

enum Mark {
    Acute, Caron, Ring, Circumflex, Diaeresis, DoubleAcute, Ogonek, Cedilla, Breve, DotAbove,
    Bar,         // the stroke through ł, Ł, đ, Đ
    Apostrophe,  // the caron beside ď, ť, ľ, Ľ
};

// One text size as the image's grid meets the pixels: how many pixels a grid step covers.
struct PixelSize {
    double perStepX, perStepY;
};

// What the composer needs to know about a face.
struct FaceShape {
    double capTop;  // the top of the capitals (negative, above the baseline)
    double xTop;    // the top of the small letters
    int weight;     // 1 single strokes, 2 doubled, 3 tripled
    double tallMarks;  // how far marks over capitals and ascenders reach, as a share of the usual
    double gridPerUnit = 1;  // the image's grid steps per design unit
    // The sizes at which the marks over capitals are laid on whole pixels (a face drawn only
    // a few pixels tall); empty for a face whose marks are drawn as designed.
    std::vector<PixelSize> fittedSizes;
};

// The face's glyphs for all 256 bytes of code page 852: ASCII from the Hershey set, the
// accented letters composed, the signs that can be drawn drawn, the rest left empty with
// the advance of a space.
std::array<Glyph, 256> ComposeCodePage(const std::vector<Glyph>& ascii, const FaceShape& face);

// The extreme heights of a glyph's strokes; false when it has none.
bool InkExtent(const Glyph& g, double& minX, double& maxX, double& minY, double& maxY);
