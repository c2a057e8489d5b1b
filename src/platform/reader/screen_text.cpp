// What is on the screen as text, kept beside the page as the graphics library draws and paints over it.
#include "platform/reader/screen_text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/textscreen.h"
#include "platform/reader.h"

namespace {

struct Box {
    int x1, y1, x2, y2;
};

// The graphics page's texts, in the order drawn (of the same type as what ScreenTexts hands out:
// one kind of list is less code on the page).
std::vector<ScreenText> kept;
bool highlightShown = false;
Box highlight{};
uint64_t generation = 1;

int MidX(const ScreenText& t) { return (t.x1 + t.x2) / 2; }
int MidY(const ScreenText& t) { return (t.y1 + t.y2) / 2; }
// A text or box placed far past any screen (at the ends of int) is held to a range in which the
// sums and differences below cannot overflow; it stays as far off the screen as it was.
constexpr int kFar = 1 << 20;
int Near(int v) { return std::clamp(v, -kFar, kFar); }
bool Holds(const Box& outer, int x, int y) { return x >= outer.x1 && x <= outer.x2 && y >= outer.y1 && y <= outer.y2; }

// Takes the texts that gone says are gone; true when any was.
template <class Gone>
bool TakeTexts(Gone gone) {
    size_t left = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!gone(kept[i])) {
            if (left != i) kept[left] = std::move(kept[i]);
            ++left;
        }
    if (left == kept.size()) return false;
    kept.resize(left);
    ++generation;
    return true;
}

}  // namespace

void MarkHighlight(int x1, int y1, int x2, int y2) {
    x1 = Near(x1), y1 = Near(y1), x2 = Near(x2), y2 = Near(y2);
    Box b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (highlightShown && b.x1 == highlight.x1 && b.y1 == highlight.y1 && b.x2 == highlight.x2 && b.y2 == highlight.y2)
        return;
    highlightShown = true;
    highlight = b;
    ++generation;
}

void NoteTextDrawn(const std::string& cp852, int x1, int y1, int x2, int y2, int colour,
                   int clipX1, int clipY1, int clipX2, int clipY2) {
    x1 = Near(x1), y1 = Near(y1), x2 = Near(x2), y2 = Near(y2);
    if (colour == 0) {
        // Black on the black page wipes the text where it was drawn.
        TakeTexts([&](const ScreenText& k) {
            return k.text == cp852 && k.x1 <= x2 && x1 <= k.x2 && k.y1 <= y2 && y1 <= k.y2;
        });
        return;
    }
    const Box clip{clipX1, clipY1, clipX2, clipY2};
    if (!Holds(clip, (x1 + x2) / 2, (y1 + y2) / 2)) return;
    // Bold and shadowed texts are drawn twice, a pixel or two apart.
    for (const ScreenText& k : kept)
        if (k.text == cp852 && std::abs(k.x1 - x1) <= 2 && std::abs(k.y1 - y1) <= 2 && std::abs(k.x2 - x2) <= 2) return;
    kept.push_back({cp852, x1, y1, x2, y2});
    ++generation;
}

void NoteAreaPainted(int x1, int y1, int x2, int y2) {
    x1 = Near(x1), y1 = Near(y1), x2 = Near(x2), y2 = Near(y2);
    const Box area{x1, y1, x2, y2};
    TakeTexts([&](const ScreenText& k) { return Holds(area, MidX(k), MidY(k)); });
    if (highlightShown && Holds(area, highlight.x1, highlight.y1) && Holds(area, highlight.x2, highlight.y2)) {
        highlightShown = false;
        ++generation;
    }
}

void NoteGraphicsPageCleared() {
    if (kept.empty() && !highlightShown) return;
    kept.clear();
    highlightShown = false;
    ++generation;
}

uint64_t ScreenTextGeneration() { return generation; }

void ScreenTextResetForTests() {
    kept.clear();
    highlightShown = false;
    generation = 1;
}

namespace {

// An insertion sort, stable: a screen holds a few dozen texts, and this is far less code than
// the library's stable sort (the page's download).
template <class Before>
void SortKeepingOrder(std::vector<ScreenText>& texts, Before before) {
    for (size_t i = 1; i < texts.size(); ++i)
        for (size_t j = i; j > 0 && before(texts[j], texts[j - 1]); --j) std::swap(texts[j], texts[j - 1]);
}

std::vector<ScreenText> TextScreenRows() {
    std::vector<ScreenText> rows;
    for (int r = 0; r < kTextRows; ++r) {
        std::string row;
        for (int c = 0; c < kTextCols; ++c) {
            unsigned char ch = TextScreenChar(c, r);
            row += static_cast<char>(ch == 0 ? ' ' : ch);
        }
        const size_t first = row.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const size_t last = row.find_last_not_of(' ');
        rows.push_back({row.substr(first, last - first + 1), static_cast<int>(first) * 8, r * 16,
                        static_cast<int>(last) * 8 + 7, r * 16 + 15, false, 0});
    }
    return rows;
}

}  // namespace

std::vector<ScreenText> ScreenTexts(bool graphics) {
    std::vector<ScreenText> out;
    if (!graphics) {
        out = TextScreenRows();
        for (size_t i = 0; i < out.size(); ++i) out[i].line = static_cast<int>(i);
        return out;
    }
    out = kept;
    for (ScreenText& t : out) t.highlighted = highlightShown && Holds(highlight, MidX(t), MidY(t));
    // Texts whose middles lie closer than half the lower one's height share a line.
    SortKeepingOrder(out, [](const ScreenText& a, const ScreenText& b) { return a.y1 + a.y2 < b.y1 + b.y2; });
    int line = -1, lineMid = 0, lineHalf = 0;
    for (ScreenText& t : out) {
        const int mid = (t.y1 + t.y2) / 2, half = std::max(2, (t.y2 - t.y1 + 1) / 2);
        if (line < 0 || mid - lineMid > std::min(half, lineHalf)) {
            ++line;
            lineMid = mid;
            lineHalf = half;
        }
        t.line = line;
    }
    SortKeepingOrder(out, [](const ScreenText& a, const ScreenText& b) {
        return a.line != b.line ? a.line < b.line : a.x1 < b.x1;
    });
    return out;
}
