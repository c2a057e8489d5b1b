// Fonts registered on a fresh graphics page, and the extent of what text puts on the page.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graph_test_fixture.h"
#include "platform/bgi_images.h"
#include "platform/cp852.h"
#include "platform/graph.h"
#include "platform/graph/graph_state.h"

struct NamedImage {
    const char* name;
    const BgiImage* image;
    int number;
};

inline const NamedImage kFontImages[] = {
    {"Triplex", &TriplexFontImage, TriplexFont},       {"Small", &SmallFontImage, SmallFont},
    {"SansSerif", &SansSerifFontImage, SansSerifFont}, {"Gothic", &GothicFontImage, GothicFont},
    {"Script", &ScriptFontImage, ScriptFont},          {"Simplex", &SimplexFontImage, SimplexFont},
    {"TriplexScript", &TriplexScriptFontImage, TriplexScrFont},
    {"Lcom", &LcomFontImage, LcomFont},                {"Euro", &EuroFontImage, EuroFont},
};

// A page with all nine fonts registered and white as the drawing colour.
class FontPageTest : public GraphPageTest {
protected:
    void SetUp() override {
        GraphPageTest::SetUp();
        for (const NamedImage& f : kFontImages)
            ASSERT_EQ(RegisterBGIfont(f.image->data, f.image->size), f.number) << f.name;
        SetColor(15);
    }
};

// The smallest box around every non-zero page pixel; empty when nothing is drawn.
struct Ink {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    int pixels = 0;
    bool empty() const { return pixels == 0; }
};

inline Ink PageInk() {
    Ink ink;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (graphPage.pixels[y][x]) {
                ++ink.pixels;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// What one OutTextXY puts on an otherwise blank page, in the given style and justification.
inline Ink TextInk(int font, int size, int h, int v, int x, int y, const std::string& text) {
    ClearDevice();
    SetTextStyle(font, 0, size);
    SetTextJustify(h, v);
    OutTextXY(x, y, text);
    return PageInk();
}

inline std::ostream& operator<<(std::ostream& os, const Ink& ink) {
    return os << "ink x " << ink.minX << ".." << ink.maxX << " y " << ink.minY << ".." << ink.maxY;
}
