// Reading the stroke data of a Hershey font file (.jhf) into glyph outlines in design units.
#pragma once

#include <string>
#include <vector>

struct Pt {
    double x, y;
};
using Stroke = std::vector<Pt>;

// One glyph: x measured from the glyph's centre line, y downwards from the baseline.
struct Glyph {
    double left = 0, right = 0;  // the advance runs from left to right
    std::vector<Stroke> strokes;
    bool present = false;        // false: the face has nothing to draw for it
};

// The 96 glyphs of a .jhf file, for the characters 32 to 127 in order. A malformed file
// gives an empty list and a message in error.
std::vector<Glyph> LoadHersheyFile(const std::string& path, std::string& error);
