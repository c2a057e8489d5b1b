// Stroked text: the text style and justification, drawing CP852 text, and measuring it.
//
// Justification about the point given: across, 0 starts the text there, 1 centres it,
// 2 ends it there; down, 0 puts the baseline there, 1 puts the point halfway between the
// baseline and the capital top, 2 puts the capital top there. Accents and descenders
// reach beyond those lines. Text is always drawn across; the direction is only kept.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graph/font_format.h"
#include "platform/graph.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/graph_text.h"
#include "platform/machine/picture_changes.h"
#include "platform/reader/screen_text.h"

namespace {

LoadedFont& CurrentFont() {
    EnsureDefaultFont();
    int f = graphSettings.font;
    if (f < 0 || f >= kFontSlots || !textFonts[f].loaded) f = DefaultFont;
    return textFonts[f];
}

const SizedFont* CurrentSized() {
    LoadedFont& font = CurrentFont();
    if (!font.loaded) return nullptr;  // only when the built-in image itself is spoilt
    int size = graphSettings.textSize;
    if (size < 1 || size > kTextSizes) size = 4;
    return &SizedGlyphs(font, size);
}

// std::lround without the library call, exactly: a glyph's pen is rounded once per character.
int RoundHalfAway(double v) {
    const auto whole = static_cast<int64_t>(v);
    const double part = v - static_cast<double>(whole);
    return static_cast<int>(part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole);
}

// Two words of pixels, for the glyphs that are that wide.
using WordPair = uint64_t __attribute__((vector_size(16)));

// Paints the pixels under a word (or a pair) of a glyph's mask: its colour where the mask draws
// and the page's own bytes elsewhere; diff gathers what changed.
template <typename Word>
void PaintThroughMask(uint8_t* p, const uint8_t* mask, Word paint, Word& diff) {
    Word was, m;
    std::memcpy(&was, p, sizeof was);
    std::memcpy(&m, mask, sizeof m);
    const Word now = (was & ~m) | (paint & m);
    diff |= was ^ now;
    std::memcpy(p, &now, sizeof now);
}

double Advance(const SizedFont& s, const std::string& text) {
    double w = 0;
    for (unsigned char c : text) w += s.advance[c];
    return w;
}

}  // namespace

void ResetTextSettings() {
    EnsureDefaultFont();
    graphSettings.font = DefaultFont;
    graphSettings.textDirection = 0;
    graphSettings.textSize = 1;
    graphSettings.textHoriz = LeftText;
    graphSettings.textVert = TopText;
}

void SetTextStyle(int font, int direction, int size) {
    EnsureDefaultFont();
    if (font < 0 || font >= kFontSlots) {
        graphLastError = grInvalidFontNum;
        font = DefaultFont;
    } else if (!textFonts[font].loaded) {
        // A font that was never registered: the built-in one stands in for it.
        graphLastError = grFontNotFound;
        font = DefaultFont;
    }
    graphSettings.font = font;
    graphSettings.textDirection = direction == 1 ? 1 : 0;
    // Size 0 asks for the face's own scale, which is size 4 here.
    graphSettings.textSize = size <= 0 ? 4 : size > kTextSizes ? kTextSizes : size;
}

void SetTextJustify(int horiz, int vert) {
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        graphLastError = grError;
        return;
    }
    graphSettings.textHoriz = horiz;
    graphSettings.textVert = vert;
}

int TextWidth(const std::string& text) {
    const SizedFont* s = CurrentSized();
    return s ? static_cast<int>(std::lround(Advance(*s, text))) : 0;
}

int TextHeight(const std::string& /*text*/) {
    const SizedFont* s = CurrentSized();
    return s ? static_cast<int>(std::lround(s->capHeight)) : 0;
}

namespace {

// A glyph of a text as it was placed: its origin across (the line's is oy), whether it and
// its padded mask lay wholly on the page inside the clip box, so that it was drawn through
// its mask rather than from its clipped runs, and the tiles of its box as far as it is there.
struct PlacedGlyph {
    int16_t ox;
    uint8_t c;
    bool whole;
    uint8_t tx1, ty1, tx2, ty2;
};
static_assert(kTilesX <= 256 && kTilesY <= 256, "a tile's number fits a byte");

// A text as last drawn: a box that holds its pixels (screen, inclusive; empty when x1 > x2) and
// the page's stamp right after it was drawn. When no tile in the box has changed since, the
// page still shows exactly that text, and drawing it again would change nothing. A text drawn
// again over pixels that changed keeps its glyphs as placed, so that the next time only their
// pixels are set (the pen's sums, the roundings and the clip tests are not worked out anew).
struct DrawnText {
    int x1, y1, x2, y2;
    uint64_t stamp;
    int oy = 0;
    bool placed = false;
    std::vector<PlacedGlyph> glyphs;
};

constexpr size_t kMostTextsRemembered = 512;
std::unordered_map<std::string, DrawnText> drawnTexts;

// Everything that decides which pixels a text sets, and in what colour.
void TextKey(std::string& key, int x, int y, const std::string& text) {
    const int fields[] = {static_cast<int>(fontGeneration), graphSettings.font, graphSettings.textSize,
                          graphSettings.textHoriz, graphSettings.textVert, x, y, graphSettings.vpX1,
                          graphSettings.vpY1, graphSettings.vpX2, graphSettings.vpY2, graphSettings.vpClip ? 1 : 0,
                          graphSettings.color & 15};
    key.assign(reinterpret_cast<const char*>(fields), sizeof fields);
    key += text;
}

// A screen reader's view of the text: its box, from the capital top to below the baseline
// (descenders), where the justification puts it.
void NoteTextForReader(const SizedFont& s, int x, int y, const std::string& text) {
    const double width = Advance(s, text);
    double left = static_cast<double>(graphSettings.vpX1) + x;
    if (graphSettings.textHoriz == CenterText) left -= width / 2;
    else if (graphSettings.textHoriz == RightText) left -= width;
    double base = static_cast<double>(graphSettings.vpY1) + y;
    if (graphSettings.textVert == CenterTextV) base += s.capHeight / 2;
    else if (graphSettings.textVert == TopText) base += s.capHeight;
    const ClipBox clip = CurrentClip();
    NoteTextDrawn(text, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(base - s.capHeight)),
                  static_cast<int>(std::lround(left + width)) - 1, static_cast<int>(std::lround(base + s.capHeight / 4)),
                  graphSettings.color & 15, clip.x1, clip.y1, clip.x2, clip.y2);
}

}  // namespace

void OutTextXY(int x, int y, const std::string& text) {
    if (!GraphReady()) return;
    const SizedFont* s = CurrentSized();
    if (!s || text.empty()) return;
    NoteTextForReader(*s, x, y, text);
    // Screens that wait redraw the same texts many times a second: a text whose pixels
    // nobody has touched since it was drawn is still there.
    static std::string key;
    TextKey(key, x, y, text);
    auto known = drawnTexts.find(key);
    if (known != drawnTexts.end()) {
        const DrawnText& d = known->second;
        if (d.x1 > d.x2 || RectStamp(d.x1, d.y1, d.x2, d.y2) <= d.stamp) return;
    }
    const uint8_t color = static_cast<uint8_t>(graphSettings.color & 15);
    const ClipBox clip = CurrentClip();
    bool changed = false;
    // The tiles of the glyphs that changed the page, stamped a stretch at a time: the glyphs
    // of a line mostly share their band of tiles, and stamping each on its own would walk the
    // same tiles over and over. A stretch is the same tiles the glyphs' own boxes cover.
    int stretchTy1 = 0, stretchTy2 = -1, stretchTx1 = 0, stretchTx2 = -1;
    auto stampStretch = [&] {
        if (stretchTy2 < stretchTy1) return;
        StampRect(stretchTx1 * kTileWidth, stretchTy1 * kTileHeight, stretchTx2 * kTileWidth, stretchTy2 * kTileHeight);
        stretchTy2 = -1;
    };
    auto glyphChangedTiles = [&](int tx1, int ty1, int tx2, int ty2) {
        if (ty1 == stretchTy1 && ty2 == stretchTy2 && tx1 <= stretchTx2 + 1 && tx2 >= stretchTx1 - 1) {
            stretchTx1 = std::min(stretchTx1, tx1);
            stretchTx2 = std::max(stretchTx2, tx2);
            return;
        }
        stampStretch();
        stretchTy1 = ty1, stretchTy2 = ty2, stretchTx1 = tx1, stretchTx2 = tx2;
    };
    // Sets the pixels of glyph c with its origin at (ox, oy), a glyph that reaches into the
    // clip box; whole when it and its padded mask lie inside the box and on the page. True
    // when any pixel took a new colour.
    auto drawGlyph = [&](unsigned char c, int ox, int oy, bool whole) {
        const GlyphBox& b = s->box[c];
        const int gx1 = ox + b.x1, gy1 = oy + b.y1, gy2 = oy + b.y2;
        bool glyphChanged = false;
        if (whole) {
            // A word of pixels at a time through the glyph's mask.
            const size_t words = s->maskWords[c];
            const uint64_t paint = 0x0101010101010101ull * color;
            const uint8_t* mask = s->masks.data() + s->maskFirst[c];
            uint64_t diff = 0;
            // Two words at once where the glyph is that wide (the large faces of the menus);
            // most glyphs of the small faces are one word across.
            const WordPair paint2 = {paint, paint};
            WordPair diff2 = {0, 0};
            if (words == 1) {
                for (int y = gy1; y <= gy2; ++y, mask += 8) PaintThroughMask(&graphPage.pixels[y][gx1], mask, paint, diff);
            } else {
                for (int y = gy1; y <= gy2; ++y) {
                    uint8_t* p = &graphPage.pixels[y][gx1];
                    size_t w = 0;
                    for (; w + 2 <= words; w += 2, p += 16, mask += 16) PaintThroughMask(p, mask, paint2, diff2);
                    if (w < words) {
                        PaintThroughMask(p, mask, paint, diff);
                        mask += 8;
                    }
                }
            }
            glyphChanged = (diff | diff2[0] | diff2[1]) != 0;
        } else {
            const GlyphSpan* first = s->spans.data() + s->spanFirst[c];
            const GlyphSpan* end = s->spans.data() + s->spanEnd[c];
            for (const GlyphSpan* sp = first; sp != end; ++sp) {
                const int y = oy + sp->dy;
                if (y < clip.y1 || y > clip.y2) continue;
                const int x1 = std::max(ox + sp->dx, clip.x1), x2 = std::min(ox + sp->dx + sp->length - 1, clip.x2);
                uint8_t* row = graphPage.pixels[y];
                for (int x = x1; x <= x2; ++x) {
                    glyphChanged |= row[x] != color;
                    row[x] = color;
                }
            }
        }
        return glyphChanged;
    };
    // A text drawn before over pixels that changed since is drawn from its glyphs as placed
    // then; any other is placed first, glyph by glyph along the pen. Only a text drawn a second
    // time keeps them: one drawn once (the credits move every text each frame) does not pay
    // for keeping them.
    const bool knownPlaced = known != drawnTexts.end() && known->second.placed;
    const bool place = known != drawnTexts.end();
    static std::vector<PlacedGlyph> placedOnce;
    DrawnText drawn{kPageWidth, kPageHeight, -1, -1, 0, 0, false, {}};
    const std::vector<PlacedGlyph>* glyphs = knownPlaced ? &known->second.glyphs : nullptr;
    int oy = knownPlaced ? known->second.oy : 0;
    if (!knownPlaced) {
        double pen = static_cast<double>(graphSettings.vpX1) + x;
        if (graphSettings.textHoriz == CenterText) pen -= Advance(*s, text) / 2;
        else if (graphSettings.textHoriz == RightText) pen -= Advance(*s, text);
        double base = static_cast<double>(graphSettings.vpY1) + y;
        if (graphSettings.textVert == CenterTextV) base += s->capHeight / 2;
        else if (graphSettings.textVert == TopText) base += s->capHeight;
        // A glyph's pixels lie within its reach of its origin: a text whose line is farther off
        // the page than that draws nothing, and every origin left is a small number.
        if (base < -kGlyphReach || base > kPageHeight + kGlyphReach) return;
        oy = static_cast<int>(std::lround(base));
        drawn.oy = oy;
        drawn.placed = place;
        std::vector<PlacedGlyph>& out = place ? drawn.glyphs : placedOnce;
        out.clear();
        for (unsigned char c : text) {
            const double at = pen;
            pen += s->advance[c];
            if (at < -kGlyphReach || at > kPageWidth + kGlyphReach) continue;
            const int ox = RoundHalfAway(at);
            if (!s->rasterised[c]) RasteriseGlyph(*s, c);
            const GlyphBox& b = s->box[c];
            if (b.x1 > b.x2) continue;
            const int gx1 = ox + b.x1, gx2 = ox + b.x2, gy1 = oy + b.y1, gy2 = oy + b.y2;
            if (gx2 < clip.x1 || gx1 > clip.x2 || gy2 < clip.y1 || gy1 > clip.y2) continue;
            const bool inside = gx1 >= clip.x1 && gx2 <= clip.x2 && gy1 >= clip.y1 && gy2 <= clip.y2;
            const size_t words = s->maskWords[c];
            const bool whole = inside && words > 0 && gx1 + static_cast<int>(words) * 8 <= kPageWidth;
            // The glyph's box as far as it is on the page: what it may have drawn.
            const int bx1 = std::max(gx1, clip.x1), by1 = std::max(gy1, clip.y1);
            const int bx2 = std::min(gx2, clip.x2), by2 = std::min(gy2, clip.y2);
            drawn.x1 = std::min(drawn.x1, bx1), drawn.x2 = std::max(drawn.x2, bx2);
            drawn.y1 = std::min(drawn.y1, by1), drawn.y2 = std::max(drawn.y2, by2);
            out.push_back({static_cast<int16_t>(ox), c, whole, static_cast<uint8_t>(bx1 / kTileWidth),
                           static_cast<uint8_t>(by1 / kTileHeight), static_cast<uint8_t>(bx2 / kTileWidth),
                           static_cast<uint8_t>(by2 / kTileHeight)});
        }
        glyphs = &out;
    }
    for (const PlacedGlyph& g : *glyphs) {
        if (!drawGlyph(g.c, g.ox, oy, g.whole)) continue;
        changed = true;
        glyphChangedTiles(g.tx1, g.ty1, g.tx2, g.ty2);
    }
    stampStretch();
    if (changed) MarkPageChanged();
    if (knownPlaced) {
        known->second.stamp = pageStamp;
        return;
    }
    drawn.stamp = pageStamp;
    if (known != drawnTexts.end()) {
        known->second = std::move(drawn);
    } else {
        if (drawnTexts.size() >= kMostTextsRemembered) drawnTexts.clear();
        drawnTexts.emplace(key, std::move(drawn));
    }
}
