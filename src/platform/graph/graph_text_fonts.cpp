// The font table: checking and registering font images, and scaling their glyphs per size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/bgi_images.h"
#include "platform/graph/font_format.h"
#include "platform/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/graph_text.h"

// Checks font images, keeps the accepted ones by font number and turns their strokes into runs of
// pixels and masks. An image comes in through RegisterBGIfont, or EnsureDefaultFont for the
// built-in one, and LoadFontImage fills the slot. SizedGlyphs then fixes the scale for one size,
// and RasteriseGlyph works out single glyphs of that size on demand. A load replaces the slot's
// sized glyphs too, so no SizedFont reference may be kept across it.
LoadedFont textFonts[kFontSlots];
uint32_t fontGeneration = 0;

namespace {

struct NamedFont {
    char name[5];
    int number;
};
constexpr NamedFont kFontNames[] = {
    {"TRIP", TriplexFont}, {"LITT", SmallFont},      {"SANS", SansSerifFont},
    {"GOTH", GothicFont},  {"SCRI", ScriptFont},     {"SIMP", SimplexFont},
    {"TSCR", TriplexScrFont}, {"LCOM", LcomFont},    {"EURO", EuroFont},
};

static_assert(std::size(fontimg::kSizeFactor) == kTextSizes);

// The pixels of a thin solid line from (x1, y1) to (x2, y2), the same ones the line drawing
// sets: the minor offset of step i is (2 i across + steps) / (2 steps), rounded down, worked
// out in 64 bits. Only the steps within kGlyphReach of the origin are walked.
void SegmentPixels(int x1, int y1, int x2, int y2, std::vector<std::pair<int, int>>& out) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int steps = xMajor ? adx : ady, across = xMajor ? ady : adx;
    const int majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    // Step i lies at majorStart + majorDir * i, so the reach turns into a range of i. From -3000
    // going up, first is 1976, which is position -1024. A line wholly out of reach gets first >
    // last and sets nothing.
    const int first = std::max(0, majorDir > 0 ? -kGlyphReach - majorStart : majorStart - kGlyphReach);
    const int last = std::min(steps, majorDir > 0 ? kGlyphReach - majorStart : majorStart + kGlyphReach);
    for (int i = first; i <= last; ++i) {
        // From (0, 0) to (5, 2) the offsets for i = 0 to 5 are 0, 0, 1, 1, 2, 2. A dot has steps 0
        // and must not reach the division.
        const int minor =
            steps > 0 ? static_cast<int>((2LL * i * across + steps) / (2LL * steps)) : 0;
        const int m = minorStart + minorDir * minor;
        // The range of i bounds only the major axis; the other one is checked pixel by pixel, so
        // that both coordinates fit the int16_t fields of a span.
        if (m < -kGlyphReach || m > kGlyphReach) continue;
        if (xMajor)
            out.emplace_back(m, majorStart + majorDir * i);
        else
            out.emplace_back(majorStart + majorDir * i, m);
    }
}

}  // namespace

// Rasterises glyph c's strokes once, so that drawing text only copies runs of pixels. The
// strokes are walked as the pen draws them: a stroke of one point ended by a pen-up is a dot.
void RasteriseGlyph(const SizedFont& s, unsigned char c) {
    if (s.rasterised[c]) return;
    s.rasterised[c] = true;
    std::vector<std::pair<int, int>> px;  // (y, x)
    int points = 0, lx = 0, ly = 0;
    const LoadedFont& font = *s.font;
    for (uint32_t i = font.first[c]; i < font.first[c] + font.count[c]; ++i) {
        if (font.xs[i] == fontimg::kPenUp) {
            if (points == 1) SegmentPixels(lx, ly, lx, ly, px);
            points = 0;
            continue;
        }
        // Each point is rounded from the origin by itself, not from the point before, so rounding
        // errors do not add up and strokes that share a point meet in the same pixel.
        const int nx = static_cast<int16_t>(std::lround(font.xs[i] * s.sx));
        const int ny = static_cast<int16_t>(std::lround(font.ys[i] * s.sy));
        if (points > 0) SegmentPixels(lx, ly, nx, ny, px);
        lx = nx, ly = ny;
        ++points;
    }
    // The run search below needs the pixels by row, then by column, and without repeats: where
    // strokes cross, a pixel present twice would break a run in two.
    std::sort(px.begin(), px.end());
    px.erase(std::unique(px.begin(), px.end()), px.end());
    s.spanFirst[c] = static_cast<uint32_t>(s.spans.size());
    // x1 > x2 marks the box as empty. The first run replaces it instead of widening it, or these
    // placeholder coordinates would count as part of the glyph.
    GlyphBox box{1, 1, 0, 0};
    // Each pass takes one run: columns 2, 3, 4 and 7 on a row give a run of 3 from column 2 and a
    // run of 1 at column 7.
    for (size_t i = 0; i < px.size();) {
        size_t j = i + 1;
        while (j < px.size() && px[j].first == px[i].first && px[j].second == px[j - 1].second + 1) ++j;
        const int y = px[i].first, x = px[i].second, n = static_cast<int>(j - i);
        s.spans.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(n)});
        if (box.x1 > box.x2) {
            box = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + n - 1),
                   static_cast<int16_t>(y)};
        } else {
            box.x1 = static_cast<int16_t>(std::min<int>(box.x1, x));
            box.x2 = static_cast<int16_t>(std::max<int>(box.x2, x + n - 1));
            box.y1 = static_cast<int16_t>(std::min<int>(box.y1, y));
            box.y2 = static_cast<int16_t>(std::max<int>(box.y2, y));
        }
        i = j;
    }
    s.box[c] = box;
    s.spanEnd[c] = static_cast<uint32_t>(s.spans.size());
    s.maskWords[c] = 0;
    if (box.x1 > box.x2) return;
    // The width is x2 - x1 + 1, rounded up to whole words: columns -1 to 8 are 10 pixels, and (9 +
    // 8) / 8 gives 2 words, or 16 bytes a row.
    const size_t words = (static_cast<size_t>(box.x2 - box.x1) + 8) / 8;
    const size_t rows = static_cast<size_t>(box.y2 - box.y1) + 1;
    // maskWords stays 0 here, so a glyph that is too large has only its runs.
    if (words * 8 * rows > kMostGlyphMaskBytes) return;
    // An offset, not a pointer, is stored because the glyphs of this size share one vector, which
    // may move its bytes when a later glyph makes it grow.
    s.maskFirst[c] = static_cast<uint32_t>(s.masks.size());
    s.maskWords[c] = static_cast<uint16_t>(words);
    s.masks.resize(s.masks.size() + words * 8 * rows, 0);
    uint8_t* mask = s.masks.data() + s.maskFirst[c];
    for (const auto& [y, x] : px) mask[static_cast<size_t>(y - box.y1) * words * 8 + (x - box.x1)] = 0xFF;
}

int FontNumberForName(const unsigned char name[4]) {
    for (const NamedFont& f : kFontNames)
        if (std::memcmp(f.name, name, 4) == 0) return f.number;
    return -1;
}

int LoadFontImage(const unsigned char* image, std::size_t size, LoadedFont& font) {
    using namespace fontimg;
    // The header must be there in full before its fields are read.
    if (!image || size < kHeaderSize) return grInvalidFont;
    if (std::memcmp(image + kOffSignature, kSignature, sizeof kSignature) != 0) return grInvalidFont;
    if (ReadU16(image + kOffVersion) != kVersion) return grInvalidFont;
    if (ReadU32(image + kOffTotalSize) != size) return grInvalidFont;
    if (ReadU16(image + kOffGlyphCount) != kGlyphCount) return grInvalidFont;
    // All further offsets are checked in 64 bits, so that no sum can wrap around.
    uint64_t table = ReadU32(image + kOffGlyphTable);
    uint64_t verts = ReadU32(image + kOffVertices);
    uint64_t vertexCount = ReadU32(image + kOffVertexCount);
    if (table < kHeaderSize || table + uint64_t{kGlyphCount} * kGlyphEntrySize > size) return grInvalidFont;
    if (verts < kHeaderSize || verts + vertexCount * kVertexSize > size) return grInvalidFont;
    int capTop = ReadI16(image + kOffCapTop);
    unsigned scaleX = ReadU16(image + kOffScaleX), scaleY = ReadU16(image + kOffScaleY);
    // The capital top lies above the baseline, where y is negative; SizedGlyphs negates it for a
    // positive height. A zero scale would squeeze the glyphs flat.
    if (capTop >= 0 || scaleX == 0 || scaleY == 0) return grInvalidFont;

    // Filled apart from the caller's font, so that a bad glyph entry found halfway leaves the old
    // font untouched.
    LoadedFont f;
    for (int c = 0; c < kGlyphCount; ++c) {
        const unsigned char* e = image + table + c * kGlyphEntrySize;
        uint64_t first = ReadU32(e);
        uint16_t count = ReadU16(e + 4);
        // RasteriseGlyph indexes xs and ys without a check and relies on this one. An empty glyph
        // may start right at vertexCount.
        if (first + count > vertexCount) return grInvalidFont;
        f.first[c] = static_cast<uint32_t>(first);
        f.count[c] = count;
        f.advance[c] = ReadI16(e + 6);
    }
    f.xs.resize(vertexCount);
    f.ys.resize(vertexCount);
    for (uint64_t i = 0; i < vertexCount; ++i) {
        f.xs[i] = ReadI16(image + verts + i * kVertexSize);
        f.ys[i] = ReadI16(image + verts + i * kVertexSize + 2);
    }
    f.scaleX = scaleX;
    f.scaleY = scaleY;
    f.capTop = capTop;
    f.loaded = true;
    // The new font has no sized glyphs yet, so the move also drops those made from the old
    // strokes.
    font = std::move(f);
    ++fontGeneration;
    return grOk;
}

int RegisterBGIfont(const unsigned char* image, std::size_t size) {
    using namespace fontimg;
    // The signature and the version are looked at before the name, so that an image that
    // is no font at all reports an invalid font rather than a bad number.
    if (!image || size < kHeaderSize ||
        std::memcmp(image + kOffSignature, kSignature, sizeof kSignature) != 0 ||
        ReadU16(image + kOffVersion) != kVersion) {
        graphLastError = grInvalidFont;
        return grInvalidFont;
    }
    int number = FontNumberForName(image + kOffName);
    if (number < 0) {
        graphLastError = grInvalidFontNum;
        return grInvalidFontNum;
    }
    int result = LoadFontImage(image, size, textFonts[number]);
    if (result != grOk) {
        graphLastError = result;
        return result;
    }
    // graphLastError is set only on the failures above; a success leaves it as it was.
    return number;
}

void EnsureDefaultFont() {
    if (!textFonts[DefaultFont].loaded)
        LoadFontImage(DefaultFontImage.data, DefaultFontImage.size, textFonts[DefaultFont]);
}

const SizedFont& SizedGlyphs(LoadedFont& font, int size) {
    // size is not checked here: it must be 1 to 10, for index 0 to 9.
    std::unique_ptr<SizedFont>& slot = font.sized[size - 1];
    if (slot) return *slot;
    auto s = std::make_unique<SizedFont>();
    const double sx = fontimg::PixelsPerStep(font.scaleX, size), sy = fontimg::PixelsPerStep(font.scaleY, size);
    s->capHeight = -font.capTop * sy;
    // This points at the caller's LoadedFont, which must stay at its address while its sized
    // glyphs are in use.
    s->font = &font;
    s->sx = sx, s->sy = sy;
    for (int c = 0; c < 256; ++c) s->advance[c] = font.advance[c] * sx;
    std::fill(std::begin(s->rasterised), std::end(s->rasterised), false);
    slot = std::move(s);
    return *slot;
}
