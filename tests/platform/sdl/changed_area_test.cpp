// The window's changed area: every changed pixel is sent, what is sent beyond them stays small, and rows as shown are brought up to date.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_changed_area.h"

namespace {

constexpr int W = kAreaW, H = kAreaH;
using Picture = std::vector<uint8_t>;

// The pixels of `from` and `to` that differ, noted row by row into `shown` (a copy of `from`).
int Note(Picture& shown, const Picture& to) {
    int changed = 0;
    for (int y = 0; y < H; ++y) changed += NoteRowChanges(y, &to[y * W], &shown[y * W]);
    return changed;
}

void Outline(Picture& p, int x1, int y1, int x2, int y2, int thick, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (y < y1 + thick || y > y2 - thick || x < x1 + thick || x > x2 - thick) p[y * W + x] = colour;
}

struct Sent {
    std::vector<AreaRect> rects;
    long pixels = 0;
};

Sent Rects(int most = 64) {
    std::vector<AreaRect> r(most);
    const int n = ChangedAreaRects(r.data(), most);
    r.resize(n);
    Sent s{r, 0};
    for (const AreaRect& a : r) s.pixels += long(a.x2 - a.x1 + 1) * (a.y2 - a.y1 + 1);
    return s;
}

bool Covered(const Sent& s, int x, int y) {
    for (const AreaRect& a : s.rects)
        if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) return true;
    return false;
}

struct Change {
    std::string name;
    std::function<void(Picture&)> apply;
    double mostPerChanged;  // window pixels sent per changed pixel, at most
};

TEST(WindowChangedArea, EveryChangedPixelIsSentAndLittleElse) {
    const Change changes[] = {
        // The main menu's highlight moved: the frame of one item goes, another's comes.
        {"the highlight moved",
         [](Picture& p) {
             Outline(p, 120, 150, 520, 180, 2, 14);
             Outline(p, 120, 190, 520, 220, 2, 1);
         },
         1.5},
        // A narrow box's outline: its sides must not be sent as the whole box.
        {"a narrow box", [](Picture& p) { Outline(p, 300, 100, 340, 300, 1, 9); }, 1.5},
        {"one pixel", [](Picture& p) { p[37 * W + 611] = 3; }, 1.0},
        {"a whole row", [](Picture& p) { std::fill(&p[479 * W], &p[479 * W] + W, 2); }, 1.0},
        // The mouse cursor moved by a pixel: two ragged shapes side by side.
        {"the cursor moved",
         [](Picture& p) {
             for (int r = 0; r < 16; ++r)
                 for (int c = 0; c <= r / 2; ++c) p[(200 + r) * W + 100 + c + (r % 3)] ^= 15;
         },
         3.0},
        // Lines of text all over the page (a help page turned): sent in few rectangles.
        {"text all over",
         [](Picture& p) {
             for (int line = 0; line < 28; ++line)
                 for (int x = 20; x < 620; ++x)
                     for (int r = 0; r < 10; ++r)
                         if ((x * 7 + r * 13 + line) % 5 < 2 && x % 9 != 0) p[(40 + line * 15 + r) * W + x] = 15;
         },
         4.0},
        // Dots scattered everywhere: more rectangles than the window takes, joined to larger ones.
        {"scattered dots",
         [](Picture& p) {
             for (int y = 3; y < H; y += 17)
                 for (int x = 5; x < W; x += 41) p[y * W + x] = 5;
         },
         1e9},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ClearAreaChanges();
        Picture shown(W * H, 0), to(W * H, 0);
        c.apply(to);
        const int changed = Note(shown, to);
        EXPECT_EQ(shown, to) << "the rows as shown are brought up to date";
        ASSERT_GT(changed, 0);
        const Sent s = Rects();
        EXPECT_LE(s.rects.size(), 64u);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (to[y * W + x] == 0) continue;
                ASSERT_TRUE(Covered(s, x, y)) << "pixel " << x << ", " << y << " not sent";
            }
        EXPECT_LE(double(s.pixels), c.mostPerChanged * changed) << s.rects.size() << " rectangles, " << s.pixels << " pixels for " << changed;
    }
}

TEST(WindowChangedArea, ChangesOfFramesNotYetShownAddUpUntilCleared) {
    ClearAreaChanges();
    EXPECT_FALSE(AreaChanged());
    Picture shown(W * H, 0), first(W * H, 0);
    first[10 * W + 10] = 1;
    Note(shown, first);
    Picture second = first;
    second[400 * W + 600] = 2;
    // The second frame changes only its own pixel, but the first one's is not painted yet.
    EXPECT_EQ(Note(shown, second), 1);
    Sent s = Rects();
    EXPECT_TRUE(Covered(s, 10, 10));
    EXPECT_TRUE(Covered(s, 600, 400));
    EXPECT_LE(s.pixels, 2);
    ClearAreaChanges();
    EXPECT_FALSE(AreaChanged());
    EXPECT_EQ(Rects().rects.size(), 0u);
    // With only one rectangle allowed, it is the bounding box of them all.
    Picture third = second;
    third[5 * W + 600] = 3;
    third[470 * W + 3] = 3;
    Note(shown, third);
    s = Rects(1);
    ASSERT_EQ(s.rects.size(), 1u);
    EXPECT_EQ(s.rects[0].x1, 3);
    EXPECT_EQ(s.rects[0].y1, 5);
    EXPECT_EQ(s.rects[0].x2, 600);
    EXPECT_EQ(s.rects[0].y2, 470);
    MarkWholeAreaChanged();
    s = Rects();
    EXPECT_EQ(s.pixels, long(W) * H);
}

}  // namespace
