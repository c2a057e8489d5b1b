// A graphics page freshly opened on the simulated PC's VGA, and ways to read pixels back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/bgi_images.h"
#include "platform/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/sim/sim.h"

class GraphPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimResetForTests();
        ASSERT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), VGA);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, " ");
        ASSERT_EQ(GraphResult(), grOk);
        ASSERT_EQ(driver, VGA);
        ASSERT_EQ(mode, VGAHi);
    }
    void TearDown() override { CloseGraph(); }
};

// One hex digit per pixel of a page row, from x1 to x2 inclusive: "9888...".
inline std::string PageRow(int y, int x1, int x2) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += "0123456789ABCDEF"[graphPage.pixels[y][x] & 15];
    return s;
}

// The same down a page column, from y1 to y2 inclusive.
inline std::string PageColumn(int x, int y1, int y2) {
    std::string s;
    for (int y = y1; y <= y2; ++y) s += "0123456789ABCDEF"[graphPage.pixels[y][x] & 15];
    return s;
}

// How many page pixels hold a colour other than 0.
inline int PaintedPixels() {
    int n = 0;
    for (const auto& row : graphPage.pixels)
        for (uint8_t p : row) n += p != 0;
    return n;
}
