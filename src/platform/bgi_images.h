// The graphics driver and the nine stroked fonts as images linked into the program.
#pragma once

#include <cstddef>

struct BgiImage {
    const unsigned char* data;
    std::size_t size;
};

extern const BgiImage EgaVgaDriverImage;
extern const BgiImage GothicFontImage;
extern const BgiImage SansSerifFontImage;
extern const BgiImage TriplexFontImage;
extern const BgiImage ScriptFontImage;
extern const BgiImage SimplexFontImage;
extern const BgiImage LcomFontImage;
extern const BgiImage TriplexScriptFontImage;
extern const BgiImage SmallFontImage;
extern const BgiImage EuroFontImage;
