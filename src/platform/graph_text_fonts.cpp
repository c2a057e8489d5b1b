// The font table: checking and registering font images, and scaling their glyphs per size.
#include <cmath>
#include <cstring>

#include "platform/bgi_images.h"
#include "platform/font_format.h"
#include "platform/graph.h"
#include "platform/graph_state.h"
#include "platform/graph_text.h"

// Keeps one slot per stroke font and turns font images into scaled outlines. RegisterBGIfont
// chooses the slot by the name in the image, while EnsureDefaultFont fills its own slot directly;
// both go through LoadFontImage for the checks. SizedGlyphs then scales a loaded font on the first
// request for a size and stores the outlines in the font itself.
LoadedFont textFonts[kFontSlots];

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

// The ten size factors, size 4 being the face's own scale.
constexpr int kSizeFactor[kTextSizes][2] = {
    {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
};

}  // namespace

// Compares exactly four bytes, case included, so the name in the image needs no terminator.
int FontNumberForName(const unsigned char name[4]) {
    for (const NamedFont& f : kFontNames)
        if (std::memcmp(f.name, name, 4) == 0) return f.number;
    return -1;
}

// Nothing is written to font until every check has passed, so a failed load keeps the font that
// was there.
int LoadFontImage(const unsigned char* image, std::size_t size, LoadedFont& font) {
    using namespace fontimg;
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
    // SizedGlyphs negates capTop to get a positive height, and a zero scale would flatten the
    // glyphs.
    if (capTop >= 0 || scaleX == 0 || scaleY == 0) return grInvalidFont;

    LoadedFont f;
    for (int c = 0; c < kGlyphCount; ++c) {
        const unsigned char* e = image + table + c * kGlyphEntrySize;
        uint64_t first = ReadU32(e);
        uint16_t count = ReadU16(e + 4);
        // The end may equal vertexCount, so an empty glyph after the last vertex is accepted.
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
    // The image holds the scale in thousandths: 1500 becomes 1.5, which is then divided by
    // kGridPerUnit.
    f.scaleX = scaleX / 1000.0 / kGridPerUnit;
    f.scaleY = scaleY / 1000.0 / kGridPerUnit;
    f.capTop = capTop;
    f.loaded = true;
    font = std::move(f);
    return grOk;
}

// Returns the font number, or an error code that also goes into graphLastError; success leaves
// graphLastError alone.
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
    return number;
}

void EnsureDefaultFont() {
    if (!textFonts[DefaultFont].loaded)
        LoadFontImage(DefaultFontImage.data, DefaultFontImage.size, textFonts[DefaultFont]);
}

// size runs from 1 to kTextSizes. The reference points into the font's own cache, so it lasts
// until that font is loaded again.
const SizedFont& SizedGlyphs(LoadedFont& font, int size) {
    std::unique_ptr<SizedFont>& slot = font.sized[size - 1];
    if (slot) return *slot;
    auto s = std::make_unique<SizedFont>();
    // The cast keeps the fraction: size 1 gives 3 / 5 = 0.6, where integer division would give 0.
    double factor = static_cast<double>(kSizeFactor[size - 1][0]) / kSizeFactor[size - 1][1];
    double sx = font.scaleX * factor, sy = font.scaleY * factor;
    s->capHeight = -font.capTop * sy;
    for (int c = 0; c < 256; ++c) {
        s->advance[c] = font.advance[c] * sx;
        // Counts values, not vertices: if glyph 0 has 3 vertices, start[1] is 6.
        s->start[c] = static_cast<uint32_t>(s->pts.size());
        for (uint32_t i = font.first[c]; i < font.first[c] + font.count[c]; ++i) {
            // A pen-up is a marker, not a coordinate, so it must not be scaled; the 0 fills the y
            // place to keep the pairs aligned.
            if (font.xs[i] == fontimg::kPenUp) {
                s->pts.push_back(fontimg::kPenUp);
                s->pts.push_back(0);
                continue;
            }
            // With scaleX 0.5 and size 1, sx is 0.3, so a grid x of 9 gives 2.7 and lands on pixel
            // 3.
            s->pts.push_back(static_cast<int16_t>(std::lround(font.xs[i] * sx)));
            s->pts.push_back(static_cast<int16_t>(std::lround(font.ys[i] * sy)));
        }
    }
    // Closes the last glyph, so that glyph c spans start[c] to start[c + 1] for all 256.
    s->start[256] = static_cast<uint32_t>(s->pts.size());
    slot = std::move(s);
    return *slot;
}
