// Tones from flank spacing: a square wave's half periods are the gaps between its zero crossings.
#include "real/support/tone_analysis.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {

constexpr float kLoud = 0.03f;      // the speaker plays at about 0.25; below this is silence or a flank
constexpr int kLongestFlank = 8;    // samples below kLoud that a flank may take
constexpr double kSamePitch = 0.03; // half periods this close belong to one tone

constexpr double kOnsetSlack = 8;   // samples: the fade-in makes a sound seem to start a little early

struct Group {
    double first;  // time of the group's first point
    double sum = 0;
    int count = 0;
    bool onset = false;  // only the stretch from the sound's start to its first flank so far
    double Mean() const { return sum / count; }
};

// The tones of one sound [s, e): flanks found with hysteresis, grouped by their spacing.
void TonesOfSound(const std::vector<float>& v, size_t s, size_t e, double msPerSample, std::vector<Tone>& out) {
    std::vector<double> points{double(s)};
    int sign = v[s] > 0 ? 1 : -1;
    size_t lastLoud = s;
    for (size_t i = s; i < e; ++i) {
        if (std::fabs(v[i]) < kLoud) continue;
        int now = v[i] > 0 ? 1 : -1;
        if (now != sign) {
            // The crossing between the last loud sample of one side and this one.
            size_t j = i;
            while (j > lastLoud + 1 && (v[j - 1] > 0) == (v[i] > 0)) --j;
            double a = v[j - 1], b = v[j];
            points.push_back(double(j - 1) + (a == b ? 0.5 : a / (a - b)));
            sign = now;
        }
        lastLoud = i;
    }
    std::vector<Group> groups;
    for (size_t k = 1; k < points.size(); ++k) {
        double d = points[k] - points[k - 1];
        Group* g = groups.empty() ? nullptr : &groups.back();
        double slack = g && g->onset ? kOnsetSlack : 0;
        if (g && std::fabs(d - g->Mean()) <= kSamePitch * g->Mean() + slack) {
            // The onset's stretch tells the tone, but the flanks time it better.
            if (g->onset) g->sum = 0, g->count = 0, g->onset = false;
            g->sum += d;
            g->count++;
        } else {
            groups.push_back({points[k - 1], d, 1, k == 1});
        }
    }
    // A single half period between two tones holds the change: the old pitch runs x samples,
    // the rest of its half period is then scaled to the new pitch (the phase carries over).
    struct Piece {
        double begin, half;
    };
    std::vector<Piece> pieces;
    double changeAt = -1;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0 && g + 1 < groups.size() && groups[g].count == 1) {
            double h1 = groups[g - 1].Mean(), h2 = groups[g + 1].Mean(), len = groups[g].Mean();
            double lo = std::fmin(h1, h2) * (1 - kSamePitch), hi = std::fmax(h1, h2) * (1 + kSamePitch);
            if (len >= lo && len <= hi) {
                double x = (len - h2) / (1 - h2 / h1);
                changeAt = groups[g].first + std::fmin(std::fmax(x, 0.0), h1);
                continue;
            }
        }
        double begin = g == 0 ? double(s) : changeAt >= 0 ? changeAt : groups[g].first;
        pieces.push_back({begin, groups[g].Mean()});
        changeAt = -1;
    }
    if (pieces.empty()) pieces.push_back({double(s), 0});
    for (size_t t = 0; t < pieces.size(); ++t) {
        double begin = pieces[t].begin, end = t + 1 < pieces.size() ? pieces[t + 1].begin : double(e);
        double hz = pieces[t].half > 0 ? 1000.0 / (2 * pieces[t].half * msPerSample) : 0;
        out.push_back({begin * msPerSample, (end - begin) * msPerSample, hz});
    }
}

}  // namespace

std::vector<Tone> FindTones(const std::vector<float>& samples, int rate) {
    std::vector<Tone> tones;
    const double msPerSample = 1000.0 / rate;
    size_t i = 0, n = samples.size();
    while (i < n) {
        while (i < n && std::fabs(samples[i]) < kLoud) ++i;
        if (i >= n) break;
        size_t start = i, quiet = 0, end = i;
        for (; i < n; ++i) {
            if (std::fabs(samples[i]) >= kLoud) {
                quiet = 0;
                end = i + 1;
            } else if (++quiet > kLongestFlank) {
                break;
            }
        }
        TonesOfSound(samples, start, end, msPerSample, tones);
    }
    return tones;
}

bool ReadSamples(const char* path, std::vector<float>& samples) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    float buf[4096];
    size_t n;
    while ((n = std::fread(buf, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buf, buf + n);
    std::fclose(f);
    return true;
}
