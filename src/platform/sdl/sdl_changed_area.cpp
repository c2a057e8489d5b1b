// The window's changed area: runs of changed pixels in each row, joined down the rows into rectangles.
//
// Every rectangle is a request to the X server and every pixel of it a copy there. A moved
// highlight changes the outlines of two boxes: sent as spans of 32 pixels it was four times the
// pixels that changed, as their box together eighteen. So a row keeps its changed pixels as a
// few runs, and a run joins the rectangle above it only while what that adds beyond the changed
// pixels stays small: a rectangle costs about as much as a few hundred pixels.
#include "platform/sdl/sdl_changed_area.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSpanW = 32;             // rows are compared a span at a time, and within a changed span to the pixel
constexpr int kRunsPerRow = 8;         // more runs in a row are joined to their nearest neighbours
constexpr int kRowGap = 8;             // runs closer than this in a row are one (a word's letters)

struct Run {
    int16_t x1, x2;
};
Run rowRuns[kAreaH][kRunsPerRow];
uint8_t runCount[kAreaH] = {};

// Adds x1..x2 to row y, joining runs that touch or lie within kRowGap of each other; the runs
// stay sorted.
void AddRun(int y, int x1, int x2) {
    Run* runs = rowRuns[y];
    int n = runCount[y];
    int at = 0;
    while (at < n && runs[at].x1 < x1) ++at;
    if (n == kRunsPerRow) {
        // Full: the new run is joined to the nearest one beside it.
        const int left = at > 0 ? x1 - runs[at - 1].x2 : 1 << 20;
        const int right = at < n ? runs[at].x1 - x2 : 1 << 20;
        Run& r = left <= right ? runs[at - 1] : runs[at];
        r.x1 = static_cast<int16_t>(std::min<int>(r.x1, x1));
        r.x2 = static_cast<int16_t>(std::max<int>(r.x2, x2));
    } else {
        std::memmove(runs + at + 1, runs + at, sizeof(Run) * (n - at));
        runs[at] = {static_cast<int16_t>(x1), static_cast<int16_t>(x2)};
        ++n;
    }
    // Neighbours that now touch or come close are joined.
    int out = 0;
    for (int i = 1; i < n; ++i) {
        if (runs[i].x1 - runs[out].x2 - 1 <= kRowGap) {
            runs[out].x2 = std::max(runs[out].x2, runs[i].x2);
        } else {
            runs[++out] = runs[i];
        }
    }
    runCount[y] = static_cast<uint8_t>(out + 1);
}

constexpr int kMostAreaRects = 256;

struct JoinRule {
    int slack;     // pixels beyond the changed ones that a rectangle may always carry
    double share;  // and beyond that, this share of its changed pixels
    int gap;       // a run this far beside a rectangle may still join it
};
// Tried in turn until the rectangles are few enough; the last resort is their bounding box.
// On an X server a rectangle costs about what 500 more window pixels do (0.2 µs; a page pixel
// is 4 of them at a scale of 2), and each pixel sent was painted first.
constexpr JoinRule kJoinRules[] = {{256, 0.5, 8}, {4096, 2.0, 64}};

int JoinRows(const JoinRule& rule, AreaRect* rects, int most) {
    int used[kMostAreaRects];
    most = std::min(most, kMostAreaRects);
    // The rectangles that reach the row above (a run joins only one of them), and those that
    // reach this row: no more than a row has runs.
    int above[kRunsPerRow], reaching[kRunsPerRow];
    int nAbove = 0, n = 0;
    for (int y = 0; y < kAreaH; ++y) {
        int nReaching = 0;
        for (int k = 0; k < runCount[y]; ++k) {
            const int x1 = rowRuns[y][k].x1, x2 = rowRuns[y][k].x2, w = x2 - x1 + 1;
            int joined = -1;
            for (int a = 0; a < nAbove && joined < 0; ++a) {
                const int i = above[a];
                AreaRect& r = rects[i];
                if (r.y2 != y - 1 || x1 > r.x2 + rule.gap || x2 < r.x1 - rule.gap) continue;
                const int ux1 = std::min(r.x1, x1), ux2 = std::max(r.x2, x2);
                const long area = long(ux2 - ux1 + 1) * (y - r.y1 + 1);
                const long changed = used[i] + w;
                if (area - changed > std::max<double>(rule.slack, rule.share * changed)) continue;
                r.x1 = ux1, r.x2 = ux2, r.y2 = y;
                used[i] = static_cast<int>(changed);
                joined = i;
            }
            if (joined < 0) {
                if (n == most) return -1;
                rects[n] = {x1, y, x2, y};
                used[n] = w;
                joined = n++;
            }
            reaching[nReaching++] = joined;
        }
        std::copy(reaching, reaching + nReaching, above);
        nAbove = nReaching;
    }
    return n;
}

}  // namespace

int NoteRowChanges(int y, const uint8_t* row, uint8_t* shown) {
    if (std::memcmp(row, shown, kAreaW) == 0) return 0;
    int changed = 0;
    for (int x = 0; x < kAreaW; x += kSpanW) {
        if (std::memcmp(row + x, shown + x, kSpanW) == 0) continue;
        int first = -1, last = -1;
        for (int i = x; i < x + kSpanW; ++i) {
            if (row[i] == shown[i]) continue;
            if (first < 0) first = i;
            last = i;
            ++changed;
        }
        std::memcpy(shown + first, row + first, last - first + 1);
        AddRun(y, first, last);
    }
    return changed;
}

void MarkWholeAreaChanged() {
    for (int y = 0; y < kAreaH; ++y) {
        rowRuns[y][0] = {0, kAreaW - 1};
        runCount[y] = 1;
    }
}

void ClearAreaChanges() { std::fill(runCount, runCount + kAreaH, uint8_t{0}); }

bool AreaChanged() {
    return std::any_of(runCount, runCount + kAreaH, [](uint8_t n) { return n != 0; });
}

int ChangedAreaRects(AreaRect* rects, int most) {
    for (const JoinRule& rule : kJoinRules) {
        const int n = JoinRows(rule, rects, most);
        if (n >= 0) return n;
    }
    AreaRect box{kAreaW, kAreaH, -1, -1};
    for (int y = 0; y < kAreaH; ++y) {
        if (!runCount[y]) continue;
        box = {std::min(box.x1, int(rowRuns[y][0].x1)), std::min(box.y1, y),
               std::max(box.x2, int(rowRuns[y][runCount[y] - 1].x2)), y};
    }
    if (box.x2 < 0 || most < 1) return 0;
    rects[0] = box;
    return 1;
}
