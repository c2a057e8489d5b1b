// Fitting the marks over capitals to the pixel grid: each mark is drawn as pixel cells above
// the letter, and every stroke point is put where text drawing rounds it onto its cell at
// each fitted size. A Small capital is seven or nine pixels tall and the help lines are
// twelve apart, so a mark has two rows: designed in units, an acute and a caron came out as
// the same one or two pixels.
#include "fitted_marks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// A pixel of the mark: columns from the letter's middle column (the left one of two middle
// columns), rows from the letter's top row, negative above it.
struct Cell {
    int col, row;
};
using CellStrokes = std::vector<std::vector<Cell>>;

// The marks as pixels. They keep at least three pixels between any two that sit over the
// same letter, and the acute takes four columns so that it differs from the caron and the
// circumflex in three. The dots of a diaeresis stand dotSpread columns apart, evenly over
// the letter (a letter of an even number of columns has its middle right of column 0).
std::optional<CellStrokes> MarkCells(Mark mark, bool evenWidth, int dotSpread) {
    switch (mark) {
    case Acute:
        return CellStrokes{{{-1, -1}, {2, -2}}};  // ..## over ##..
    case Caron:
        return CellStrokes{{{-1, -2}, {0, -1}, {1, -2}}};
    case Circumflex:
        return CellStrokes{{{-1, -1}, {0, -2}, {1, -1}}};
    case Breve:
        return CellStrokes{{{-1, -2}, {0, -1}, {1, -1}, {2, -2}}};
    case DoubleAcute:
        return CellStrokes{{{-2, -1}, {-1, -2}}, {{1, -1}, {2, -2}}};  // .#..# over #..#.
    case Ring:
        // Three rows: its foot stands in the top row of the letter, between the arms of the U.
        return CellStrokes{{{0, -2}, {1, -1}, {0, 0}, {-1, -1}, {0, -2}}};
    case Diaeresis: {
        const int left = -(dotSpread - evenWidth) / 2;
        return CellStrokes{{{left, -2}}, {{left + dotSpread, -2}}};
    }
    case DotAbove:
        return CellStrokes{{{0, -2}}};
    default:
        return std::nullopt;
    }
}

// The columns between the dots of a diaeresis at each size: three or more, so that they stand
// clear of a caron's arms, of the parity that centres them on the letter, and as near the
// same length in design units at every size as can be, so that one stroke fits them all.
std::vector<int> DotSpreads(const std::vector<bool>& evenWidth, const std::vector<double>& pixelsPerUnit) {
    std::vector<int> best;
    double bestRange = 1e9;
    std::vector<int> spread(evenWidth.size());
    // Every choice of 3 to 6 columns per size (few sizes: the count is 4 to their number).
    size_t choices = 1;
    for (size_t s = 0; s < evenWidth.size(); ++s) choices *= 4;
    for (size_t n = 0; n < choices; ++n) {
        size_t k = n;
        bool ok = true;
        double lo = 1e9, hi = -1e9;
        for (size_t s = 0; s < evenWidth.size(); ++s, k /= 4) {
            spread[s] = 3 + static_cast<int>(k % 4);
            ok = ok && (spread[s] % 2 == 1) == evenWidth[s];
            lo = std::min(lo, spread[s] / pixelsPerUnit[s]), hi = std::max(hi, spread[s] / pixelsPerUnit[s]);
        }
        if (ok && hi - lo < bestRange - 1e-9) bestRange = hi - lo, best = spread;
    }
    return best;
}

int GridSteps(double units, double gridPerUnit) { return static_cast<int>(std::lround(units * gridPerUnit)); }

// Where text drawing puts a point of grid steps at one size: rounded from the pen's pixel.
int PixelOf(int steps, double perStep) { return static_cast<int>(std::lround(steps * perStep)); }

// The grid steps that land on the given pixel at every size, the middle one of them; none
// when the sizes do not agree on any.
std::optional<int> StepsOnto(const std::vector<int>& pixel, const std::vector<double>& perStep) {
    int lo = INT_MIN, hi = INT_MAX;
    for (size_t s = 0; s < pixel.size(); ++s) {
        // The steps whose pixel is pixel[s]: an interval, looked for around its centre.
        const int guess = static_cast<int>(std::lround(pixel[s] / perStep[s]));
        const int reach = static_cast<int>(std::ceil(1 / perStep[s])) + 2;
        int first = INT_MAX, last = INT_MIN;
        for (int g = guess - reach; g <= guess + reach; ++g)
            if (PixelOf(g, perStep[s]) == pixel[s]) first = std::min(first, g), last = std::max(last, g);
        if (first > last) return std::nullopt;
        lo = std::max(lo, first), hi = std::min(hi, last);
    }
    if (lo > hi) return std::nullopt;
    return lo + (hi - lo) / 2;
}

struct LetterPixels {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX;
};

// A letter one column wide (the I) gives up its top row to a gap under its mark: a mark that
// sat on the stem would join it into a T. Every point in that row moves down one row.
bool LowerTheStem(Glyph& g, const std::vector<LetterPixels>& letter, const std::vector<double>& perStepY,
                  double gridPerUnit) {
    const size_t sizes = letter.size();
    for (Stroke& st : g.strokes)
        for (Pt& p : st) {
            std::vector<int> row(sizes);
            bool top = false;
            for (size_t s = 0; s < sizes; ++s) {
                row[s] = PixelOf(GridSteps(p.y, gridPerUnit), perStepY[s]);
                top = top || row[s] == letter[s].top;
                ++row[s];
            }
            if (!top) continue;
            std::optional<int> y = StepsOnto(row, perStepY);
            if (!y) return false;
            p.y = *y / gridPerUnit;
        }
    return true;
}

}  // namespace

bool AddFittedMark(Glyph& g, Mark mark, const FaceShape& face) {
    const size_t sizes = face.fittedSizes.size();
    if (sizes == 0 || g.strokes.empty()) return false;
    std::vector<double> perStepX, perStepY;
    std::vector<LetterPixels> letter(sizes);
    std::vector<bool> evenWidth(sizes);
    std::vector<double> pixelsPerUnit(sizes);
    for (size_t s = 0; s < sizes; ++s) {
        perStepX.push_back(face.fittedSizes[s].perStepX);
        perStepY.push_back(face.fittedSizes[s].perStepY);
        // Straight strokes between rounded points: the points' pixels bound the letter's ink.
        for (const Stroke& st : g.strokes)
            for (const Pt& p : st) {
                const int x = PixelOf(GridSteps(p.x - g.left, face.gridPerUnit), perStepX[s]);
                const int y = PixelOf(GridSteps(p.y, face.gridPerUnit), perStepY[s]);
                letter[s].left = std::min(letter[s].left, x), letter[s].right = std::max(letter[s].right, x);
                letter[s].top = std::min(letter[s].top, y);
            }
        evenWidth[s] = (letter[s].right - letter[s].left) % 2 == 1;
        pixelsPerUnit[s] = perStepX[s] * face.gridPerUnit;
    }
    bool stemOnly = true;
    for (const LetterPixels& l : letter) stemOnly = stemOnly && l.left == l.right;
    const std::vector<int> dotSpread = DotSpreads(evenWidth, pixelsPerUnit);
    std::vector<CellStrokes> cells;
    for (size_t s = 0; s < sizes; ++s) {
        std::optional<CellStrokes> c = MarkCells(mark, evenWidth[s], dotSpread[s]);
        if (!c) return false;
        cells.push_back(*c);
    }
    // The mark over the letter's middle at every size if the sizes agree on a placement, else
    // moved a column at some of them, the fewest moves first.
    std::vector<std::vector<int>> moves(1, std::vector<int>(sizes, 0));
    for (size_t s = 0; s < sizes; ++s) {
        const size_t n = moves.size();
        for (size_t i = 0; i < n; ++i)
            for (int d : {1, -1}) {
                std::vector<int> m = moves[i];
                m[s] = d;
                moves.push_back(m);
            }
    }
    std::stable_sort(moves.begin(), moves.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
        auto cost = [](const std::vector<int>& m) {
            int c = 0;
            for (int d : m) c += d != 0;
            return c;
        };
        return cost(a) < cost(b);
    });
    for (const std::vector<int>& move : moves) {
        std::vector<Stroke> strokes;
        bool fits = true;
        for (size_t k = 0; k < cells[0].size() && fits; ++k) {
            Stroke st;
            for (size_t i = 0; i < cells[0][k].size() && fits; ++i) {
                std::vector<int> col(sizes), row(sizes);
                for (size_t s = 0; s < sizes; ++s) {
                    const Cell& c = cells[s][k][i];
                    const int middle = (letter[s].left + letter[s].right) >> 1;
                    col[s] = middle + move[s] + c.col;
                    row[s] = letter[s].top + c.row;
                }
                std::optional<int> x = StepsOnto(col, perStepX), y = StepsOnto(row, perStepY);
                fits = x && y;
                if (fits) st.push_back({*x / face.gridPerUnit + g.left, *y / face.gridPerUnit});
            }
            strokes.push_back(st);
        }
        if (!fits) continue;
        Glyph marked = g;
        if (stemOnly && !LowerTheStem(marked, letter, perStepY, face.gridPerUnit)) return false;
        marked.strokes.insert(marked.strokes.end(), strokes.begin(), strokes.end());
        g = marked;
        return true;
    }
    return false;
}
