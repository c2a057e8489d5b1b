// The window's picture between whole scales: sharp resampling into the place that the picture is given.
#include "platform/sdl/sdl_scaling.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

AxisSamples SampleAxis(int source, int target) {
    AxisSamples s;
    s.source = source;
    s.target = target;
    if (source <= 0 || target <= 0) return s;
    s.whole = target % source == 0 ? target / source : 0;
    s.first.resize(target);
    s.weight.resize(target);
    s.lowestOut.assign(source, INT_MAX);
    s.highestOut.assign(source, -1);
    // Enlarged k times, source pixel a covers texels a*k to a*k + k - 1. Output pixel i samples
    // the enlarged picture at its centre, (2i + 1) n k / 2m - 1/2 texels, between two texels'
    // centres; only where those two belong to different source pixels do two colours mix.
    const int64_t n = source, m = target, k = std::max<int64_t>(1, (m + n - 1) / n);
    const int64_t den = 2 * m;
    for (int i = 0; i < target; ++i) {
        const int64_t num = (2 * int64_t(i) + 1) * n * k - m;
        const int64_t j = num / den, rem = num % den;
        int a = static_cast<int>(j / k);
        const int b = static_cast<int>(std::min<int64_t>((j + 1) / k, n - 1));
        int w = a == b ? 0 : static_cast<int>((rem * 512 + den) / (2 * den));
        if (w >= 256) a = b, w = 0;
        s.first[i] = a;
        s.weight[i] = static_cast<uint16_t>(w);
        s.lowestOut[a] = std::min(s.lowestOut[a], i);
        s.highestOut[a] = std::max(s.highestOut[a], i);
        if (w > 0) {
            s.lowestOut[a + 1] = std::min(s.lowestOut[a + 1], i);
            s.highestOut[a + 1] = std::max(s.highestOut[a + 1], i);
        }
    }
    // A picture made smaller skips some source pixels: they reach an empty run between their neighbours'.
    for (int a = source - 1, next = target; a >= 0; --a) {
        if (s.lowestOut[a] == INT_MAX) s.lowestOut[a] = next;
        next = s.lowestOut[a];
    }
    for (int a = 0, previous = -1; a < source; ++a) {
        if (s.highestOut[a] < 0) s.highestOut[a] = previous;
        previous = s.highestOut[a];
    }
    return s;
}

int SourcePixelAt(int i, int source, int target) {
    if (source <= 0 || target <= 0) return 0;
    i = std::clamp(i, 0, target - 1);
    return static_cast<int>((2 * int64_t(i) + 1) * source / (2 * int64_t(target)));
}

int OutputPixelOf(int s, int source, int target) {
    if (source <= 0 || target <= 0) return 0;
    s = std::clamp(s, 0, source - 1);
    // The pixels i with s <= (2i + 1) n / 2m < s + 1.
    const int64_t n = source, m = target;
    const int64_t lo = CeilDiv(2 * m * s - n, 2 * n);
    const int64_t hi = CeilDiv(2 * m * (s + 1) - n, 2 * n) - 1;
    const int64_t i = hi >= lo ? (lo + hi) / 2 : lo;
    return static_cast<int>(std::clamp<int64_t>(i, 0, m - 1));
}

void ScaleArea(const AxisSamples& cols, const AxisSamples& rows, const uint32_t* const* areaRows, int ox1, int oy1,
               int ox2, int oy2, uint32_t* out, int pitch) {
    AreaRowSource fromArray = [](int y, int, int, void* context) {
        return static_cast<const uint32_t* const*>(context)[y];
    };
    ScaleArea(cols, rows, fromArray, const_cast<const uint32_t**>(areaRows), ox1, oy1, ox2, oy2, out, pitch);
}

void ScaleArea(const AxisSamples& cols, const AxisSamples& rows, AreaRowSource rowAt, void* context, int ox1,
               int oy1, int ox2, int oy2, uint32_t* out, int pitch) {
    if (ox1 > ox2 || oy1 > oy2) return;
    const int width = ox2 - ox1 + 1;
    // Two area rows scaled across, the one used last kept: an output row mixes two
    // neighbouring rows, and the next output row mostly needs one of them again.
    static std::vector<uint32_t> scaled[2];
    int scaledRow[2] = {-1, -1};
    int usedLast = 0;
    const int* first = cols.first.data() + ox1;
    const uint16_t* weight = cols.weight.data() + ox1;
    // The area's columns that the rectangle shows, a mixed pixel's second one included.
    const int fromX = first[0], toX = std::min(first[width - 1] + 1, cols.source - 1);
    auto across = [&](int y) -> const uint32_t* {
        for (int b = 0; b < 2; ++b)
            if (scaledRow[b] == y) return usedLast = b, scaled[b].data();
        const int b = 1 - usedLast;
        scaled[b].resize(width);
        uint32_t* row = scaled[b].data();
        const uint32_t* in = rowAt(y, fromX, toX, context);
        if (const int k = cols.whole) {
            // Each colour k times, the first and the last run cut to the rectangle: no look-ups.
            const uint32_t* from = in + ox1 / k;
            for (int i = 0, run = k - ox1 % k; i < width; run = k) {
                const uint32_t c = *from++;
                for (const int end = std::min(width, i + run); i < end; ++i) row[i] = c;
            }
        } else {
            for (int i = 0; i < width; ++i) {
                const int a = first[i];
                row[i] = weight[i] ? MixColours(in[a], in[a + 1], weight[i]) : in[a];
            }
        }
        scaledRow[b] = y;
        usedLast = b;
        return row;
    };
    for (int oy = oy1; oy <= oy2; ++oy, out += pitch) {
        const int y = rows.first[oy];
        const unsigned w = rows.weight[oy];
        const uint32_t* upper = across(y);
        if (w == 0) {
            std::memcpy(out, upper, sizeof(uint32_t) * width);
            continue;
        }
        const uint32_t* lower = across(y + 1);
        for (int i = 0; i < width; ++i) out[i] = MixColours(upper[i], lower[i], w);
    }
}
