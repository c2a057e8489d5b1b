// The window's picture: how sharp its resampling is, and where a click lands (where it lies: area_placement_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/sdl_scaling.h"

namespace {

std::string Size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Targets across the scales a window meets, whole ones among them.
const int kTargets[] = {320, 500, 640, 800, 1024, 1099, 1280, 1356, 1440, 1920, 2560, 3000};

TEST(WindowScaling, EverySourcePixelIsWithinOnePixelOfItsNeighboursWidth) {
    for (int target : kTargets) {
        if (target < 640) continue;
        std::vector<int> width(640, 0);
        for (int i = 0; i < target; ++i) ++width[SourcePixelAt(i, 640, target)];
        auto [lo, hi] = std::minmax_element(width.begin(), width.end());
        EXPECT_LE(*hi - *lo, 1) << target;
        EXPECT_GE(*lo, 1) << target;
    }
}

// How much of source pixel a output pixel i shows, out of 256.
int ShareOf(const AxisSamples& s, int i, int a) {
    if (s.first[i] == a) return 256 - s.weight[i];
    if (s.first[i] + 1 == a) return s.weight[i];
    return 0;
}

// A click lands on the area pixel whose colour the window pixel under it mostly shows: one
// device pixel inside an item's edge picks the item, one outside does not.
TEST(WindowScaling, APointerPicksThePixelItsWindowPixelMostlyShows) {
    for (int target : kTargets) {
        AxisSamples s = SampleAxis(640, target);
        for (int i = 0; i < target; ++i) {
            const int at = SourcePixelAt(i, 640, target);
            if (s.weight[i] < 128) {
                EXPECT_EQ(at, s.first[i]) << target << " at " << i;
            } else if (s.weight[i] > 128) {
                EXPECT_EQ(at, s.first[i] + 1) << target << " at " << i;
            }
        }
        if (target < 640) continue;
        // The main menu's area begins at x 90: the first window pixel that shows it (mostly)
        // points at it, the one before at 89.
        int inside = 0;
        while (SourcePixelAt(inside, 640, target) < 90) ++inside;
        EXPECT_EQ(SourcePixelAt(inside - 1, 640, target), 89) << target;
        EXPECT_GE(ShareOf(s, inside, 90), 128) << target;
        EXPECT_LE(ShareOf(s, inside - 1, 90), 128) << target;
        // Moving the desktop's pointer to a pixel puts it where a click picks that pixel.
        for (int x : {0, 11, 89, 90, 455, 639}) EXPECT_EQ(SourcePixelAt(OutputPixelOf(x, 640, target), 640, target), x) << target;
    }
}

// One row of the area painted alone at a target width.
std::vector<uint32_t> ScaledRow(const std::vector<uint32_t>& row, int target) {
    AxisSamples cols = SampleAxis(640, target), rows = SampleAxis(1, 1);
    const uint32_t* rowPointer = row.data();
    std::vector<uint32_t> out(target, 0);
    ScaleArea(cols, rows, &rowPointer, 0, 0, target - 1, 0, out.data(), target);
    return out;
}

TEST(WindowScaling, WholeScalesShowOnlyTheAreasColoursEachPixelRepeated) {
    std::vector<uint32_t> row(640);
    for (int x = 0; x < 640; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>((x * 2654435761u) & 0xFFFFFF);
    for (int k : {1, 2, 3, 4}) {
        std::vector<uint32_t> out = ScaledRow(row, 640 * k);
        for (int i = 0; i < 640 * k; ++i) ASSERT_EQ(out[i], row[i / k]) << k << " at " << i;
    }
}

TEST(WindowScaling, BetweenWholeScalesOnlyTheEdgesBetweenPixelsMix) {
    // Black and white halves: one edge, at x 320.
    std::vector<uint32_t> row(640, 0xFF000000u);
    std::fill(row.begin() + 320, row.end(), 0xFFFFFFFFu);
    for (int target : {800, 1024, 1356, 1440, 1920}) {
        std::vector<uint32_t> out = ScaledRow(row, target);
        int mixed = 0;
        for (uint32_t c : out) mixed += c != 0xFF000000u && c != 0xFFFFFFFFu;
        EXPECT_LE(mixed, 1) << target;  // a sharp edge: at most one pixel between
    }
}

// The backdrop's fine pattern (every other pixel lit) must look even: its brightness seen
// through a window one period wide, slid along the row, may swing about half as far as
// nearest-pixel scaling makes it (0.375 to 0.42 at these widths, columns of two widths side by
// side that show as bands).
TEST(WindowScaling, AFinePatternStaysEvenBetweenWholeScales) {
    std::vector<uint32_t> row(640);
    for (int x = 0; x < 640; ++x) row[x] = x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    for (int target : {800, 1024, 1099, 1356}) {
        std::vector<uint32_t> out = ScaledRow(row, target);
        const double period = 2.0 * target / 640;
        double lo = 1e9, hi = -1e9;
        for (double t = 0; t + period <= target; t += 0.25) {
            double sum = 0;
            for (int i = static_cast<int>(t); i < t + period; ++i)
                sum += (out[i] & 0xFF) / 255.0 * (std::min(t + period, i + 1.0) - std::max(t, double(i)));
            lo = std::min(lo, sum / period);
            hi = std::max(hi, sum / period);
        }
        EXPECT_LT(hi - lo, 0.2) << target << ": brightness from " << lo << " to " << hi;
    }
}

// A frame sends only what changed: any rectangle of the picture, its edges anywhere in a
// source pixel's run or between two mixed ones, is painted exactly as the whole picture has it.
TEST(WindowScaling, APartOfThePictureIsPaintedAsTheWholePictureHasIt) {
    std::vector<uint32_t> area(640 * 480);
    for (size_t i = 0; i < area.size(); ++i) area[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF);
    const uint32_t* rows[480];
    for (int y = 0; y < 480; ++y) rows[y] = &area[static_cast<size_t>(y) * 640];
    for (int w : {640, 1280, 1920, 1024, 1366}) {
        const int h = w * 3 / 4;
        AxisSamples cols = SampleAxis(640, w), rowSamples = SampleAxis(480, h);
        std::vector<uint32_t> whole(static_cast<size_t>(w) * h);
        ScaleArea(cols, rowSamples, rows, 0, 0, w - 1, h - 1, whole.data(), w);
        struct Box {
            int x1, y1, x2, y2;
        };
        for (Box b : {Box{0, 0, 0, 0}, Box{1, 1, 2, 1}, Box{5, 7, 300, 9}, Box{w - 3, h - 2, w - 1, h - 1},
                      Box{w / 3 + 1, h / 2 - 1, w / 3 + 2, h / 2 + 3}}) {
            const int bw = b.x2 - b.x1 + 1;
            std::vector<uint32_t> part(static_cast<size_t>(bw) * (b.y2 - b.y1 + 1), 0);
            ScaleArea(cols, rowSamples, rows, b.x1, b.y1, b.x2, b.y2, part.data(), bw);
            // A source of rows that gives only the columns asked for, the rest of its row poisoned.
            AreaRowSource strict = [](int y, int x1, int x2, void* context) -> const uint32_t* {
                static uint32_t row[640];
                std::fill(row, row + 640, 0xFFFF00FFu);
                const uint32_t* from = static_cast<const uint32_t* const*>(context)[y];
                std::copy(from + x1, from + x2 + 1, row + x1);
                return row;
            };
            std::vector<uint32_t> strictPart(part.size(), 0);
            ScaleArea(cols, rowSamples, strict, const_cast<const uint32_t**>(rows), b.x1, b.y1, b.x2, b.y2,
                      strictPart.data(), bw);
            for (int y = b.y1; y <= b.y2; ++y)
                for (int x = b.x1; x <= b.x2; ++x) {
                    const size_t i = static_cast<size_t>(y - b.y1) * bw + (x - b.x1);
                    ASSERT_EQ(part[i], whole[static_cast<size_t>(y) * w + x])
                        << Size(w, h) << " at " << x << ", " << y << " in a box from " << b.x1 << ", " << b.y1;
                    ASSERT_EQ(strictPart[i], part[i]) << Size(w, h) << " at " << x << ", " << y << ", rows given in part";
                }
        }
    }
}

TEST(WindowScaling, MixingGoesAllTheWayFromOneColourToTheOther) {
    EXPECT_EQ(MixColours(0xFF102030u, 0xFF102030u, 100), 0xFF102030u);
    EXPECT_EQ(MixColours(0xFF000000u, 0xFFFFFFFFu, 0), 0xFF000000u);
    EXPECT_EQ(MixColours(0xFF000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
    EXPECT_EQ(MixColours(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF7F7F7Fu);
    EXPECT_EQ(MixColours(0xFFFF0000u, 0xFF0000FFu, 64), 0xFFBF003Fu);
}

}  // namespace
