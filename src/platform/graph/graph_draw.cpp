// The drawing primitives: pixels, lines, rectangles, bars and clearing, on the one page.
#include <algorithm>
#include <cstring>

#include "platform/graph.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/machine/pacing.h"
#include "platform/machine/picture_changes.h"
#include "platform/reader/screen_text.h"

uint64_t pageTileStamp[kTilesY][kTilesX] = {};
uint64_t pageStamp = 0;

void StampRect(int x1, int y1, int x2, int y2) {
    ++pageStamp;
    for (int ty = y1 / kTileHeight; ty <= y2 / kTileHeight; ++ty)
        for (int tx = x1 / kTileWidth; tx <= x2 / kTileWidth; ++tx) pageTileStamp[ty][tx] = pageStamp;
}

uint64_t RectStamp(int x1, int y1, int x2, int y2) {
    uint64_t latest = 0;
    for (int ty = y1 / kTileHeight; ty <= y2 / kTileHeight; ++ty)
        for (int tx = x1 / kTileWidth; tx <= x2 / kTileWidth; ++tx) latest = std::max(latest, pageTileStamp[ty][tx]);
    return latest;
}

namespace {

// A fill as last made: after it, every tile of its rectangle whose stamp is no newer than
// this one still holds exactly what the fill left there.
struct RememberedFill {
    int x1, y1, x2, y2;
    uint8_t pattern[8];
    uint8_t colour;
    uint64_t stamp;
    bool used;
};
constexpr int kFillsRemembered = 8;
RememberedFill rememberedFills[kFillsRemembered] = {};
int nextRememberedFill = 0;

// A change that kept inside the box (screen, inclusive), made when the page's stamp was
// before: a fill that still held everything then, and whose rectangle the box misses, still
// holds everything now (the border a bar draws round itself does not spoil a fill inside it).
void KeepFillsClearOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint64_t before) {
    for (RememberedFill& f : rememberedFills)
        if (f.used && f.stamp == before && (x2 < f.x1 || x1 > f.x2 || y2 < f.y1 || y1 > f.y2)) f.stamp = pageStamp;
}

// Sets a pixel known to be on the screen; notes whether the page really changed.
inline void SetPagePixel(int x, int y, uint8_t color, bool& changed) {
    uint8_t& p = graphPage.pixels[y][x];
    if (p != color) {
        p = color;
        changed = true;
        StampPixel(x, y);
    }
}

// Sets n pixels in a row to colour c, a word at a time, and tells whether any of them was
// another colour.
bool SetRun(uint8_t* p, int n, uint8_t c) {
    const uint64_t paint = 0x0101010101010101ull * c;
    uint64_t diff = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t was;
        std::memcpy(&was, p + i, 8);
        diff |= was ^ paint;
        std::memcpy(p + i, &paint, 8);
    }
    for (; i < n; ++i) {
        diff |= static_cast<uint64_t>(p[i] ^ c);
        p[i] = c;
    }
    return diff != 0;
}

bool InClip(int64_t x, int64_t y, const ClipBox& c) {
    return x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
}

}  // namespace

void PlotScreenPixel(int x, int y, int color) {
    if (!InClip(x, y, CurrentClip())) return;
    bool changed = false;
    SetPagePixel(x, y, static_cast<uint8_t>(color & 15), changed);
    if (changed) MarkPageChanged();
}

// Bresenham's line, worked out per step from the start so that only the steps that can
// touch the clip box are visited: a line with far-away end points costs no more than its
// visible part, and the pixels are the same as stepping from the start.
void StrokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color, uint16_t pattern,
                int thickness, const ClipBox& clip) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t steps = xMajor ? adx : ady;
    const int64_t across = xMajor ? ady : adx;
    const int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const int majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t lo = xMajor ? clip.x1 : clip.y1, hi = xMajor ? clip.x2 : clip.y2;

    // The steps whose major coordinate lies inside the clip box.
    int64_t first = majorDir > 0 ? lo - majorStart : majorStart - hi;
    int64_t last = majorDir > 0 ? hi - majorStart : majorStart - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps);

    const int half = thickness >= 3 ? 1 : 0;
    const uint8_t c = static_cast<uint8_t>(color & 15);
    const uint64_t before = pageStamp;
    bool changed = false;
    auto done = [&] {
        if (!changed) return;
        KeepFillsClearOf(std::max<int64_t>(std::min(x1, x2) - half, clip.x1), std::max<int64_t>(std::min(y1, y2) - half, clip.y1),
                         std::min<int64_t>(std::max(x1, x2) + half, clip.x2), std::min<int64_t>(std::max(y1, y2) + half, clip.y2),
                         before);
        MarkPageChanged();
    };
    if (pattern == 0xFFFF && half == 0 && (across == 0) && first <= last) {
        // A solid thin line straight across or down: only the visible run is set.
        const int64_t a = majorStart + majorDir * first, b = majorStart + majorDir * last;
        const int64_t from = std::min(a, b), to = std::max(a, b);
        if (xMajor) {
            if (minorStart < clip.y1 || minorStart > clip.y2) return;
            const int y = static_cast<int>(minorStart), left = static_cast<int>(from), right = static_cast<int>(to);
            changed = SetRun(&graphPage.pixels[y][left], right - left + 1, c);
            if (changed) StampRun(left, right, y);
        } else {
            if (minorStart < clip.x1 || minorStart > clip.x2) return;
            const int x = static_cast<int>(minorStart);
            // The first and the last pixel of another colour, then every pixel between them
            // set without looking (a border drawn again over its fill differs at both ends).
            int top = static_cast<int>(from), bottom = static_cast<int>(to);
            while (top <= bottom && graphPage.pixels[top][x] == c) ++top;
            while (bottom > top && graphPage.pixels[bottom][x] == c) --bottom;
            if (top <= bottom) {
                for (int y = top; y <= bottom; ++y) graphPage.pixels[y][x] = c;
                changed = true;
                StampRect(x, top, x, bottom);
            }
        }
        done();
        return;
    }
    // The minor offset of step i is (2 i across + steps) / (2 steps), rounded down: half-way
    // rounds away from the start, and the end point lands exactly on (x2, y2). It is worked
    // out once for the first visible step and then carried on with its remainder.
    int64_t minorOffset = 0, remainder = 0;
    const int64_t denominator = 2 * steps;
    if (steps > 0 && first <= last) {
        __int128 num = static_cast<__int128>(2) * first * across + steps;
        minorOffset = static_cast<int64_t>(num / denominator);
        remainder = static_cast<int64_t>(num % denominator);
    }
    for (int64_t i = first; i <= last; ++i) {
        if (i > first) {
            remainder += 2 * across;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++minorOffset;
            }
        }
        if (!(pattern & (0x8000u >> (i & 15)))) continue;
        const int64_t major = majorStart + majorDir * i;
        const int64_t minor = minorStart + minorDir * minorOffset;
        for (int o = -half; o <= half; ++o) {
            int64_t x = xMajor ? major : minor + o;
            int64_t y = xMajor ? minor + o : major;
            if (InClip(x, y, clip)) SetPagePixel(static_cast<int>(x), static_cast<int>(y), c, changed);
        }
    }
    done();
}

void DrawSolidSegment(int x1, int y1, int x2, int y2, int color) {
    StrokeLine(x1, y1, x2, y2, color, 0xFFFF, 1, CurrentClip());
}

namespace {

// Viewport-relative coordinates to screen ones, in a range that cannot overflow.
int64_t ScreenX(int x) { return static_cast<int64_t>(x) + graphSettings.vpX1; }
int64_t ScreenY(int y) { return static_cast<int64_t>(y) + graphSettings.vpY1; }

// Viewport-relative end points, which a bar's depth may carry beyond the range of int.
void LineInStyle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t vx = graphSettings.vpX1, vy = graphSettings.vpY1;
    StrokeLine(x1 + vx, y1 + vy, x2 + vx, y2 + vy, graphSettings.color,
               static_cast<uint16_t>(graphSettings.linePattern), graphSettings.lineThickness,
               CurrentClip());
}

}  // namespace

void PutPixel(int x, int y, int color) {
    if (!GraphReady()) return;
    int64_t sx = ScreenX(x), sy = ScreenY(y);
    if (!InClip(sx, sy, CurrentClip())) return;
    bool changed = false;
    SetPagePixel(static_cast<int>(sx), static_cast<int>(sy), static_cast<uint8_t>(color & 15), changed);
    if (changed) MarkPageChanged();
}

int GetPixel(int x, int y) {
    if (!GraphReady()) return 0;
    int64_t sx = ScreenX(x), sy = ScreenY(y);
    if (sx < 0 || sy < 0 || sx >= kPageWidth || sy >= kPageHeight) return 0;
    return graphPage.pixels[sy][sx];
}

void Line(int x1, int y1, int x2, int y2) {
    if (!GraphReady()) return;
    LineInStyle(x1, y1, x2, y2);
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (!GraphReady()) return;
    // Walked round like a pen: each side starts where the last one ended, and its pattern
    // starts afresh there.
    LineInStyle(x1, y1, x2, y1);
    LineInStyle(x2, y1, x2, y2);
    LineInStyle(x2, y2, x1, y2);
    LineInStyle(x1, y2, x1, y1);
}

namespace {

// Copies n bytes of a pattern row over the page and tells whether any of them differed. A
// long run goes to the library, whose compare stops at the first difference; the short runs
// of a tile or two, which a repaint lays by the hundred, are done here a word at a time.
bool LayRun(uint8_t* dst, const uint8_t* src, int n) {
    if (n > 32) {
        if (std::memcmp(dst, src, n) == 0) return false;
        std::memcpy(dst, src, n);
        return true;
    }
    uint64_t diff = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t was, now;
        std::memcpy(&was, dst + i, 8);
        std::memcpy(&now, src + i, 8);
        diff |= was ^ now;
        std::memcpy(dst + i, &now, 8);
    }
    for (; i < n; ++i) {
        diff |= static_cast<uint64_t>(dst[i] ^ src[i]);
        dst[i] = src[i];
    }
    return diff != 0;
}

// Fills a rectangle of screen coordinates, already inside the screen, with the current
// fill. The pattern is laid on the screen grid, so fills of one pattern always agree.
void FillScreenRect(int x1, int y1, int x2, int y2) {
    const uint8_t fg = static_cast<uint8_t>(graphSettings.fillColor & 15);
    // Each of the pattern's eight rows spelt out once across the screen's width, and kept
    // for the next fill of the same pattern and colour.
    static uint8_t rows[8][kPageWidth];
    static uint8_t rowsPattern[8] = {};
    static int rowsColour = -1;
    if (rowsColour != fg || std::memcmp(rowsPattern, graphSettings.fillPattern, 8) != 0) {
        for (int r = 0; r < 8; ++r) {
            const uint8_t bits = graphSettings.fillPattern[r];
            for (int x = 0; x < kPageWidth; ++x) rows[r][x] = (bits & (0x80 >> (x & 7))) ? fg : 0;
        }
        std::memcpy(rowsPattern, graphSettings.fillPattern, 8);
        rowsColour = fg;
    }
    bool changed = false;
    // The rows are laid a band of tiles at a time, and a band's tiles are stamped once when
    // any of its rows took a new pixel.
    auto fillRows = [&](int from, int to, int left, int right) {
        const int n = right - left + 1;
        for (int y = from; y <= to;) {
            const int bandEnd = std::min(to, y / kTileHeight * kTileHeight + kTileHeight - 1);
            bool bandChanged = false;
            for (; y <= bandEnd; ++y) bandChanged |= LayRun(&graphPage.pixels[y][left], &rows[y & 7][left], n);
            if (bandChanged) {
                changed = true;
                StampRun(left, right, bandEnd);
            }
        }
    };
    // A screen that repaints itself fills the same rectangles pass after pass, and most of
    // such a rectangle still holds the last fill: only the tiles changed since need reading.
    auto sameFill = [&](const RememberedFill& f) {
        return f.used && f.colour == fg && std::memcmp(f.pattern, rowsPattern, 8) == 0;
    };
    RememberedFill* same = nullptr;
    for (RememberedFill& f : rememberedFills)
        if (sameFill(f) && f.x1 == x1 && f.y1 == y1 && f.x2 == x2 && f.y2 == y2) same = &f;
    if (!same) {
        fillRows(y1, y2, x1, x2);
        same = &rememberedFills[nextRememberedFill];
        nextRememberedFill = (nextRememberedFill + 1) % kFillsRemembered;
        *same = RememberedFill{x1, y1, x2, y2, {}, fg, 0, true};
        std::memcpy(same->pattern, rowsPattern, 8);
    } else {
        const uint64_t since = same->stamp;
        for (int ty = y1 / kTileHeight; ty <= y2 / kTileHeight; ++ty) {
            const int from = std::max(y1, ty * kTileHeight), to = std::min(y2, ty * kTileHeight + kTileHeight - 1);
            // The band's runs of changed tiles, found before any of its rows is written.
            int runs[kTilesX][2], count = 0;
            for (int tx = x1 / kTileWidth; tx <= x2 / kTileWidth; ++tx) {
                if (pageTileStamp[ty][tx] <= since) continue;
                const int left = std::max(x1, tx * kTileWidth), right = std::min(x2, tx * kTileWidth + kTileWidth - 1);
                if (count > 0 && runs[count - 1][1] + 1 == left) {
                    runs[count - 1][1] = right;
                } else {
                    runs[count][0] = left;
                    runs[count][1] = right;
                    ++count;
                }
            }
            for (int r = 0; r < count; ++r) fillRows(from, to, runs[r][0], runs[r][1]);
        }
    }
    same->stamp = pageStamp;
    // Every rectangle of the same fill inside this one now holds it too (a frame filled
    // just inside a larger fill of the same pattern then costs nothing).
    for (RememberedFill& f : rememberedFills)
        if (&f != same && sameFill(f) && f.x1 >= x1 && f.x2 <= x2 && f.y1 >= y1 && f.y2 <= y2) f.stamp = pageStamp;
    if (changed) MarkPageChanged();
}

// Fills a viewport-relative rectangle, corners in any order, clipped.
void FillRelativeRect(int x1, int y1, int x2, int y2) {
    int64_t l = ScreenX(std::min(x1, x2)), r = ScreenX(std::max(x1, x2));
    int64_t t = ScreenY(std::min(y1, y2)), b = ScreenY(std::max(y1, y2));
    ClipBox c = CurrentClip();
    l = std::max<int64_t>(l, c.x1);
    t = std::max<int64_t>(t, c.y1);
    r = std::min<int64_t>(r, c.x2);
    b = std::min<int64_t>(b, c.y2);
    if (l > r || t > b) return;
    NoteAreaPainted(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
    FillScreenRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
}

}  // namespace

void Bar(int x1, int y1, int x2, int y2) {
    if (!GraphReady()) return;
    FillRelativeRect(x1, y1, x2, y2);
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
    if (!GraphReady()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    FillRelativeRect(x1, y1, x2, y2);
    Rectangle(x1, y1, x2, y2);
    if (depth <= 0) return;
    // The side and, when asked, the top, as seen from the front and a little to the right.
    // Worked out in 64 bits: a bar at the right or top end of int still has its side.
    const int64_t d = depth;
    const int64_t left = x1, right = x2, upper = y1, lower = y2;
    LineInStyle(right, upper, right + d, upper - d);
    LineInStyle(right + d, upper - d, right + d, lower - d);
    LineInStyle(right + d, lower - d, right, lower);
    if (top) {
        LineInStyle(left, upper, left + d, upper - d);
        LineInStyle(left + d, upper - d, right + d, upper - d);
    }
}

void ClearDevice() {
    if (!GraphReady()) return;
    const uint8_t* first = &graphPage.pixels[0][0];
    bool changed = std::any_of(first, first + sizeof graphPage.pixels, [](uint8_t p) { return p != 0; });
    std::memset(graphPage.pixels, 0, sizeof graphPage.pixels);
    NoteGraphicsPageCleared();
    if (changed) {
        StampRect(0, 0, kPageWidth - 1, kPageHeight - 1);
        MarkPageChanged();
    }
}

void ClearViewPort() {
    if (!GraphReady()) return;
    // A cleared viewport starts a new frame: what was drawn before it is shown first.
    PaceFrameBoundary();
    NoteAreaPainted(graphSettings.vpX1, graphSettings.vpY1, graphSettings.vpX2, graphSettings.vpY2);
    bool changed = false;
    for (int y = graphSettings.vpY1; y <= graphSettings.vpY2; ++y) {
        uint8_t* row = &graphPage.pixels[y][graphSettings.vpX1];
        const int n = graphSettings.vpX2 - graphSettings.vpX1 + 1;
        if (std::any_of(row, row + n, [](uint8_t p) { return p != 0; })) {
            changed = true;
            StampRun(graphSettings.vpX1, graphSettings.vpX2, y);
        }
        std::memset(row, 0, n);
    }
    if (changed) MarkPageChanged();
}
