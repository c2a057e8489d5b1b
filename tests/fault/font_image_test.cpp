// Spoilt font images from outside: an image whose points lie tens of thousands of pixels apart
// is accepted by the checks and must then draw without overflowing or running out of memory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bgi_images.h"
#include "platform/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/sim/sim.h"

namespace {

std::vector<unsigned char> Fixture(const std::string& name) {
    std::ifstream in(std::string(KVELIN_SOURCE_DIR) + "/tests/fault/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int InkedPixels() {
    int n = 0;
    for (const auto& row : graphPage.pixels)
        for (uint8_t p : row) n += p != 0;
    return n;
}

}  // namespace

// Found by the font fuzzer: the line steps of a glyph's strokes overflowed 32 bits (the
// sanitizer build stops on that), and a glyph of long strokes could take gigabytes.
TEST(SpoiltFontImage, FarApartPointsDrawWithinTheGlyphReach) {
    SimResetForTests();
    ASSERT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), VGA);
    static std::vector<unsigned char> image = Fixture("far_points_font.chr");  // kept while registered
    ASSERT_GT(image.size(), 1000u);
    const int font = RegisterBGIfont(image.data(), image.size());
    ASSERT_GE(font, 1) << "the fixture is meant to pass the image checks";
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, " ");
    ASSERT_EQ(GraphResult(), grOk);
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    for (int size = 1; size <= 10; ++size) {
        SetTextStyle(font, 0, size);
        OutTextXY(320, 240, all);
    }
    // Text goes on working: the built-in face still draws after the spoilt one.
    ClearDevice();
    SetColor(15);
    SetTextStyle(0, 0, 1);
    OutTextXY(320, 240, "Kvelinada");
    EXPECT_GT(InkedPixels(), 0);
    CloseGraph();
}
