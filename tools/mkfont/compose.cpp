// Composing the accented letters of code page 852: base letter plus diacritic strokes of our
// own design, placed on the letter's ink and thickened like the face's own strokes.
#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fitted_marks.h"
#include "platform/cp852.h"

namespace {

// ComposeCodePage walks the table below once: code is turned into the byte that indexes the
// output, base picks the ASCII glyph to start from, and mark selects the branch in Compose.
struct Composite {
    char32_t code;
    // Subtracting 32 gives the glyph's index in the ascii vector, so this has to be a printable
    // ASCII letter.
    char base;
    Mark mark;
};

// Every accented letter of the code page, by its Unicode code point.
constexpr Composite kComposites[] = {
    {U'Ç', 'C', Cedilla},  {U'ü', 'u', Diaeresis}, {U'é', 'e', Acute},   {U'â', 'a', Circumflex},
    {U'ä', 'a', Diaeresis}, {U'ů', 'u', Ring},      {U'ć', 'c', Acute},   {U'ç', 'c', Cedilla},
    {U'ł', 'l', Bar},       {U'ë', 'e', Diaeresis}, {U'Ő', 'O', DoubleAcute}, {U'ő', 'o', DoubleAcute},
    {U'î', 'i', Circumflex}, {U'Ź', 'Z', Acute},    {U'Ä', 'A', Diaeresis}, {U'Ć', 'C', Acute},
    {U'É', 'E', Acute},     {U'Ĺ', 'L', Acute},     {U'ĺ', 'l', Acute},   {U'ô', 'o', Circumflex},
    {U'ö', 'o', Diaeresis}, {U'Ľ', 'L', Apostrophe}, {U'ľ', 'l', Apostrophe}, {U'Ś', 'S', Acute},
    {U'ś', 's', Acute},     {U'Ö', 'O', Diaeresis}, {U'Ü', 'U', Diaeresis}, {U'Ť', 'T', Caron},
    {U'ť', 't', Apostrophe}, {U'Ł', 'L', Bar},      {U'č', 'c', Caron},   {U'á', 'a', Acute},
    {U'í', 'i', Acute},     {U'ó', 'o', Acute},     {U'ú', 'u', Acute},   {U'Ą', 'A', Ogonek},
    {U'ą', 'a', Ogonek},    {U'Ž', 'Z', Caron},     {U'ž', 'z', Caron},   {U'Ę', 'E', Ogonek},
    {U'ę', 'e', Ogonek},    {U'ź', 'z', Acute},     {U'Č', 'C', Caron},   {U'ş', 's', Cedilla},
    {U'Á', 'A', Acute},     {U'Â', 'A', Circumflex}, {U'Ě', 'E', Caron},  {U'Ş', 'S', Cedilla},
    {U'Ż', 'Z', DotAbove},  {U'ż', 'z', DotAbove},  {U'Ă', 'A', Breve},   {U'ă', 'a', Breve},
    {U'đ', 'd', Bar},       {U'Đ', 'D', Bar},       {U'Ď', 'D', Caron},   {U'Ë', 'E', Diaeresis},
    {U'ď', 'd', Apostrophe}, {U'Ň', 'N', Caron},    {U'Í', 'I', Acute},   {U'Î', 'I', Circumflex},
    {U'ě', 'e', Caron},     {U'Ţ', 'T', Cedilla},   {U'Ů', 'U', Ring},    {U'Ó', 'O', Acute},
    {U'Ô', 'O', Circumflex}, {U'Ń', 'N', Acute},    {U'ń', 'n', Acute},   {U'ň', 'n', Caron},
    {U'Š', 'S', Caron},     {U'š', 's', Caron},     {U'Ŕ', 'R', Acute},   {U'Ú', 'U', Acute},
    {U'ŕ', 'r', Acute},     {U'Ű', 'U', DoubleAcute}, {U'ý', 'y', Acute}, {U'Ý', 'Y', Acute},
    {U'ţ', 't', Cedilla},   {U'ű', 'u', DoubleAcute}, {U'Ř', 'R', Caron}, {U'ř', 'r', Caron},
};

// The free-standing diacritics of the code page, drawn on an empty small letter.
struct Spacing {
    char32_t code;
    Mark mark;
};
constexpr Spacing kSpacingMarks[] = {
    {U'´', Acute}, {U'˝', DoubleAcute}, {U'˛', Ogonek}, {U'ˇ', Caron},
    {U'˘', Breve}, {U'¸', Cedilla},     {U'¨', Diaeresis}, {U'˙', DotAbove},
};

struct Box {
    // Heights grow downwards from a baseline at 0, so minY is the top of the ink and is negative
    // for a letter standing on the line.
    double minX, maxX, minY, maxY;
};

// A glyph without points leaves the box inside out, with minX above maxX, so callers need a glyph
// that has ink; InkExtent checks for that first.
Box InkBox(const Glyph& g) {
    Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const Stroke& s : g.strokes)
        for (const Pt& p : s) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

// The horizontal span of the ink whose height lies between y0 and y1.
bool SpanBetween(const Glyph& g, double y0, double y1, double& lo, double& hi) {
    // Only stroke points are counted, not the segments between them: a stem given as two points,
    // at -21 and 0, is not found by a band around -10. The bands in Compose therefore lie where
    // letters have points, at their tops and feet. With no point in the band the result is false,
    // and lo and hi keep these extreme values and must not be used.
    lo = std::numeric_limits<double>::max();
    hi = std::numeric_limits<double>::lowest();
    for (const Stroke& s : g.strokes)
        for (const Pt& p : s)
            if (p.y >= y0 && p.y <= y1) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
    return lo <= hi;
}

// A stroke drawn once for a single-stroke face, and two or three times side by side for
// the heavier faces, across its main direction, so that the marks match the letters.
void AddWeighted(std::vector<Stroke>& out, const Stroke& s, int weight) {
    // Indexed by weight, so row 0 only fills the place that the clamp below never selects. Weight
    // 2 gives copies at -0.5 and 0.5, weight 3 at -0.8, 0 and 0.8.
    static const double kOffsets[4][3] = {{0, 0, 0}, {0, 0, 0}, {-0.5, 0.5, 0}, {-0.8, 0, 0.8}};
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Pt& p : s) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // A wide stroke is thickened vertically and a high one sideways; a tie counts as high. An
    // acute 3.5 wide is shifted in x when it is 5 high, but in y when it is flattened to 3.2.
    bool flat = (maxX - minX) > (maxY - minY);
    int w = std::clamp(weight, 1, 3);
    for (int k = 0; k < w; ++k) {
        double d = kOffsets[w][k];
        // Each copy starts from s afresh, so offsets do not add up. For the same reason s must not
        // be an element of out, as push_back may move the elements while s is still being read.
        Stroke c = s;
        for (Pt& p : c) (flat ? p.y : p.x) += d;
        out.push_back(c);
    }
}

Stroke Ellipse(double cx, double cy, double rx, double ry) {
    Stroke s;
    // Steps of 30 degrees; the thirteenth point falls on the first again and closes the outline.
    for (int i = 0; i <= 12; ++i) {
        double a = i * 3.14159265358979 / 6;
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return s;
}

// A dot: a small diamond, filled for the heavier faces.
void AddDot(std::vector<Stroke>& out, double cx, double cy, int weight) {
    // Weights 2 and 3 share the larger diamond, and the short bar across its middle fills it.
    double r = weight > 1 ? 1.1 : 0.7;
    out.push_back({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}});
    if (weight > 1) out.push_back({{cx - r / 2, cy}, {cx + r / 2, cy}});
}

// The marks that sit above a letter, drawn in a band of height h whose foot is at y and
// whose middle is at x.
void AddMarkAbove(std::vector<Stroke>& out, Mark mark, double x, double y, double h, int weight) {
    // Up is negative, so the band's top is y less h: a foot at -16 with height 5 gives -21. Marks
    // that do not belong above a letter fall to the default and draw nothing.
    double top = y - h;
    switch (mark) {
    case Acute:
        AddWeighted(out, {{x - 1.5, y}, {x + 2, top}}, weight);
        break;
    case DoubleAcute:
        AddWeighted(out, {{x - 3.2, y}, {x - 0.7, top}}, weight);
        AddWeighted(out, {{x + 0.8, y}, {x + 3.3, top}}, weight);
        break;
    case Caron:
        AddWeighted(out, {{x - 3, top}, {x, y}, {x + 3, top}}, weight);
        break;
    case Circumflex:
        AddWeighted(out, {{x - 3, y}, {x, top}, {x + 3, y}}, weight);
        break;
    case Breve:
        AddWeighted(out, {{x - 3, top}, {x - 2.4, y - h * 0.35}, {x - 1.3, y - h * 0.08}, {x, y},
                          {x + 1.3, y - h * 0.08}, {x + 2.4, y - h * 0.35}, {x + 3, top}},
                    weight);
        break;
    case Ring: {
        double r = h / 2;
        // The width is held at 1.6 or more so that a flattened ring stays open: h of 2.72 gives r
        // of 1.36, and the ring becomes wider than it is high.
        out.push_back(Ellipse(x, y - r, std::max(r, 1.6), r));
        // The second ring lies 0.7 inside the first to thicken the line; the floor of 0.4 keeps
        // its height positive when the band is very low.
        if (weight > 1) out.push_back(Ellipse(x, y - r, std::max(r, 1.6) - 0.7, std::max(r - 0.7, 0.4)));
        break;
    }
    case Diaeresis:
        AddDot(out, x - 2.5, y - h / 2, weight);
        AddDot(out, x + 2.5, y - h / 2, weight);
        break;
    case DotAbove:
        AddDot(out, x, y - h / 2, weight);
        break;
    default:
        break;
    }
}

// Ogonek and cedilla: hooks under the baseline, with their top at x on the baseline.
void AddMarkBelow(std::vector<Stroke>& out, Mark mark, double x, int weight) {
    if (mark == Ogonek)
        AddWeighted(out, {{x, 0}, {x - 1.8, 2}, {x - 2.2, 3.6}, {x - 1.2, 4.8}, {x + 1, 5}}, weight);
    else
        AddWeighted(out, {{x + 0.3, 0}, {x - 0.5, 1.8}, {x + 1.2, 2.3}, {x + 2, 3.4}, {x + 1.4, 4.6},
                          {x - 0.2, 5}, {x - 1.8, 4.6}},
                    weight);
}

// The letter i without its dot, for í and î.
Glyph Dotless(const Glyph& g, double xTop) {
    Glyph out = g;
    out.strokes.clear();
    for (const Stroke& s : g.strokes) {
        // The dot has to be a stroke of its own to be dropped. With xTop at -14, a stroke wholly
        // above -15 goes, while the stem, which has points lower down, stays.
        bool allAbove = std::all_of(s.begin(), s.end(), [&](const Pt& p) { return p.y < xTop - 1; });
        if (!allAbove) out.strokes.push_back(s);
    }
    return out;
}

// Works on a copy of the base glyph, measures its ink, then appends the mark's strokes to it. The
// dot of an i must go before the measuring: otherwise it would count as ink, make the letter look
// tall and push the accent up above the place of the dot.
Glyph Compose(const Glyph& baseIn, char base, Mark mark, const FaceShape& face) {
    Glyph g = (base == 'i') ? Dotless(baseIn, face.xTop) : baseIn;
    Box ink = InkBox(g);
    // With xTop at -14 the limit is -15.5: a letter reaching -21 is tall, while a round one that
    // overshoots to -15 still counts as small.
    bool tall = ink.minY < face.xTop - 1.5;  // capitals and small letters with ascenders
    double height = tall ? -ink.minY : -face.xTop;
    double inkTop = tall ? ink.minY : face.xTop;
    double lo, hi;
    switch (mark) {
    case Ogonek:
        // The ogonek hangs from the rightmost foot: feet at -8 and 8 put it at x = 7. A letter
        // with no point near the baseline falls back to the width of all its ink.
        if (!SpanBetween(g, -1.5, 0.5, lo, hi)) lo = ink.minX, hi = ink.maxX;
        AddMarkBelow(g.strokes, Ogonek, hi - 1, face.weight);
        break;
    case Cedilla:
        if (!SpanBetween(g, -2, 1, lo, hi)) lo = ink.minX, hi = ink.maxX;
        AddMarkBelow(g.strokes, Cedilla, (lo + hi) / 2, face.weight);
        break;
    case Apostrophe: {
        // Only the top quarter is looked at, so that hi is the stem's edge and not the bowl of a d
        // or the foot of an L.
        SpanBetween(g, inkTop, inkTop + height * 0.25, lo, hi);
        double x = hi + 2.5;
        AddWeighted(g.strokes, {{x + 0.6, inkTop}, {x - 0.8, inkTop + 5}}, face.weight);
        // The mark stands to the right of the stem, so the advance may have to grow: hi at 0 gives
        // x = 2.5 and a right edge of at least 4.5. A letter that is already wider keeps its own.
        g.right = std::max(g.right, x + 2.0);
        break;
    }
    case Bar: {
        if (base == 'd') {
            // The band ends above the small-letter height, which leaves the bowl out and makes hi
            // the stem. The bar then crosses midway between the bowl's top and the stem's, at
            // -17.5 for heights of -14 and -21.
            SpanBetween(g, inkTop, face.xTop - 1, lo, hi);
            double y = (face.xTop + inkTop) / 2;
            AddWeighted(g.strokes, {{hi - 4, y}, {hi + 2.5, y}}, face.weight);
        } else if (base == 'D') {
            // The whole height is searched because only the left edge, the stem of the D, is
            // wanted; the bar crosses it at half height.
            SpanBetween(g, ink.minY, ink.maxY, lo, hi);
            double y = ink.minY / 2;
            AddWeighted(g.strokes, {{lo - 3, y}, {lo + 4.5, y}}, face.weight);
        } else {  // l, L: a slanted bar through the stem
            SpanBetween(g, inkTop, inkTop + height * 0.3, lo, hi);
            // The small l is crossed at the middle of its stem, the capital at its left edge and a
            // little lower: for a top of -21, at -9.45 instead of -10.5.
            double x = base == 'l' ? (lo + hi) / 2 : lo;
            double y = base == 'l' ? inkTop / 2 : inkTop * 0.45;
            AddWeighted(g.strokes, {{x - 3.5, y + 2}, {x + 3.5, y - 2}}, face.weight);
        }
        break;
    }
    default: {
        // A successful fit has already added the mark to g, so the designed one must be skipped.
        // On false g is unchanged and the code below draws the mark as usual. Tall small letters
        // such as l never take the fitted path.
        if (tall && std::isupper(static_cast<unsigned char>(base)) && AddFittedMark(g, mark, face)) break;
        // Marks above: a lower band over the small letters, a flatter one over the tall.
        SpanBetween(g, inkTop, inkTop + height * 0.3, lo, hi);
        // Worked through: a small letter with its top at -14 gets a mark from -16 up to -21; a
        // capital at -21 with tallMarks of 1 gets one from -22.5 up to -25.7. A smaller tallMarks
        // shrinks gap and height together.
        double gap = tall ? 1.5 * face.tallMarks : 2.0;
        double h = tall ? 3.2 * face.tallMarks : 5.0;
        if (mark == Ring) h = tall ? 3.4 * face.tallMarks : 4.4;
        AddMarkAbove(g.strokes, mark, (lo + hi) / 2, inkTop - gap, h, face.weight);
        break;
    }
    }
    return g;
}

// Keeps the advance of the space but clears present, so codes that nothing fills later still have
// a width.
Glyph Empty(const Glyph& space) {
    Glyph g = space;
    g.strokes.clear();
    g.present = false;
    return g;
}

// Signs of the code page drawn with plain strokes, around the face's middle height.
void AddSigns(std::array<Glyph, 256>& out, const std::vector<Glyph>& ascii, const FaceShape& face) {
    // The byte found for code indexes out directly, so code must have a place in the code page.
    // Strokes are given once and thickened here to the face's weight.
    auto put = [&](char32_t code, double left, double right, std::vector<Stroke> strokes) {
        int b = cp852::FromUnicode(code);
        Glyph g;
        g.present = true;
        g.left = left;
        g.right = right;
        for (const Stroke& s : strokes) AddWeighted(g.strokes, s, face.weight);
        out[b] = g;
    };
    double mid = face.capTop / 2;  // where '+' and '-' cross
    put(U'×', -8, 8, {{{-5, mid - 5}, {5, mid + 5}}, {{-5, mid + 5}, {5, mid - 5}}});
    put(U'¬', -10, 10, {{{-7, mid - 2}, {7, mid - 2}, {7, mid + 3}}});
    put(U'«', -8, 8, {{{-1, mid - 4}, {-5, mid}, {-1, mid + 4}}, {{4, mid - 4}, {0, mid}, {4, mid + 4}}});
    put(U'»', -8, 8, {{{-4, mid - 4}, {0, mid}, {-4, mid + 4}}, {{1, mid - 4}, {5, mid}, {1, mid + 4}}});
    {
        Glyph g;
        g.present = true, g.left = -10, g.right = 10;
        g.strokes.push_back({{-7, mid}, {7, mid}});
        AddDot(g.strokes, 0, mid - 5, face.weight);
        AddDot(g.strokes, 0, mid + 5, face.weight);
        out[cp852::FromUnicode(U'÷')] = g;
    }
    {
        Glyph g;
        g.present = true, g.left = -8, g.right = 8;
        g.strokes.push_back(Ellipse(0, face.capTop + 3, 2.5, 2.5));
        if (face.weight > 1) g.strokes.push_back(Ellipse(0, face.capTop + 3, 1.7, 1.7));
        out[cp852::FromUnicode(U'°')] = g;
    }
    {
        Glyph g;
        g.present = true, g.left = -9, g.right = 9;
        g.strokes.push_back(Ellipse(0, mid, 4, 4));
        // Four diagonal rays; their inner ends, 3 across and 3 down, lie about 4.24 from the
        // centre, just outside the ring of radius 4.
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0}) g.strokes.push_back({{sx * 3, mid + sy * 3}, {sx * 5.5, mid + sy * 5.5}});
        out[cp852::FromUnicode(U'¤')] = g;
    }
    {
        Glyph g;  // a filled square
        g.present = true, g.left = -8, g.right = 8;
        // Lines half a unit apart fill the square, 21 of them with both edges included.
        for (double y = mid - 5; y <= mid + 5; y += 0.5) g.strokes.push_back({{-5, y}, {5, y}});
        out[cp852::FromUnicode(U'■')] = g;
    }
    {
        // The section sign: the face's own s twice, one above the other, narrowed.
        const Glyph& s = ascii['s' - 32];
        // The box supplies the top of the s, which is subtracted below so that each copy starts
        // exactly at its own top.
        Box b = InkBox(s);
        double h = (b.maxY - b.minY) * 0.75;
        Glyph g;
        g.present = true, g.left = s.left, g.right = s.right;
        // The second copy starts at 0.7 of the first one's height, so the two overlap. An s 14
        // high shrinks to 10.5; with capTop at -21 the copies run from -21 to -10.5 and from
        // -13.65 to -3.15. The strokes of the s already carry the face's weight and are not
        // thickened again.
        for (double top : {face.capTop, face.capTop + h * 0.7})
            for (const Stroke& st : s.strokes) {
                Stroke c;
                for (const Pt& p : st) c.push_back({p.x * 0.8, top + (p.y - b.minY) * 0.75});
                g.strokes.push_back(c);
            }
        out[cp852::FromUnicode(U'§')] = g;
    }
    {
        // Sharp s: a tall stem with an arch and a bowl, in the proportions of the face.
        double t = face.capTop;
        // A height here, not a column: the arch and the bowl meet at (0, x + 2). Both strokes have
        // to end and start there, and both are higher than wide at usual proportions, so their
        // thickened copies shift the same way and stay joined.
        double x = face.xTop;
        Glyph g;
        g.present = true, g.left = -9, g.right = 9;
        AddWeighted(g.strokes, {{-5, 0}, {-5, t + 5}, {-4, t + 2}, {-2, t}, {1, t}, {3, t + 1}, {4, t + 3},
                                {4, t + 5}, {2, x + 1}, {0, x + 2}},
                    face.weight);
        AddWeighted(g.strokes, {{0, x + 2}, {3, x + 3}, {5, x + 6}, {5, -3}, {4, -1}, {2, 0}, {-1, 0}}, face.weight);
        out[cp852::FromUnicode(U'ß')] = g;
    }
    // Soft hyphen and no-break space look like their plain forms.
    out[cp852::FromUnicode(U'\u00AD')] = ascii['-' - 32];
    // The first entry of ascii is the space, copied whole with its advance.
    out[cp852::FromUnicode(U'\u00A0')] = ascii[0];
}

}  // namespace

bool InkExtent(const Glyph& g, double& minX, double& maxX, double& minY, double& maxY) {
    // Without strokes the four outputs are left untouched, so the caller has to test the result
    // before reading them.
    if (g.strokes.empty()) return false;
    Box b = InkBox(g);
    minX = b.minX, maxX = b.maxX, minY = b.minY, maxY = b.maxY;
    return true;
}

// The vector must hold at least 95 glyphs, for codes 32 to 126 in order. The emptying pass has to
// come first, as it overwrites the whole table; the later passes read from ascii and not from the
// table being filled.
std::array<Glyph, 256> ComposeCodePage(const std::vector<Glyph>& ascii, const FaceShape& face) {
    std::array<Glyph, 256> out;
    const Glyph& space = ascii[0];
    for (Glyph& g : out) g = Empty(space);
    for (int c = 32; c < 127; ++c) out[c] = ascii[c - 32];
    for (const Composite& k : kComposites) {
        int b = cp852::FromUnicode(k.code);
        out[b] = Compose(ascii[k.base - 32], k.base, k.mark, face);
    }
    for (const Spacing& k : kSpacingMarks) {
        Glyph blank = space;
        // A free-standing mark gets a fixed advance of 12 units centred on 0, where the mark
        // itself is drawn, instead of the width of the space.
        blank.left = -6, blank.right = 6;
        blank.present = true;
        if (k.mark == Ogonek || k.mark == Cedilla) {
            AddMarkBelow(blank.strokes, k.mark, 0, face.weight);
        } else {
            double h = k.mark == Ring ? 4.4 : 5.0;
            // The foot is 2 above the small-letter height, the same gap Compose leaves, so a
            // free-standing accent sits level with one over a small letter.
            AddMarkAbove(blank.strokes, k.mark, 0, face.xTop - 2, h, face.weight);
        }
        out[cp852::FromUnicode(k.code)] = blank;
    }
    AddSigns(out, ascii, face);
    return out;
}
