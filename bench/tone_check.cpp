// Tones in sound recorded through SDL's disk driver against the tones kvelin-bench logged.
// Usage: bench_tones LOG SOUND.raw RATE [--list]
// Prints one summary line: sounds asked for and found, the worst length error against the
// whole milliseconds asked for, and the worst pitch error against the timer-quantised pitch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "real/support/tone_analysis.h"

namespace {

struct Asked {
    double hz, startMs, lengthMs;
};

std::vector<Asked> ReadLog(const char* path) {
    std::vector<Asked> asked;
    std::FILE* f = std::fopen(path, "r");
    if (!f) return asked;
    char line[256];
    double lastHz = 0, lastAt = 0;
    while (std::fgets(line, sizeof line, f)) {
        double hz = 0;
        unsigned long long at = 0;
        if (std::sscanf(line, "tone %lf %llu", &hz, &at) != 2) continue;
        if (lastHz > 0) asked.push_back({lastHz, lastAt / 1000.0, (at - lastAt) / 1000.0});
        lastHz = hz;
        lastAt = double(at);
    }
    std::fclose(f);
    return asked;
}

// The pitch of a steady stretch [fromMs, toMs] from its zero crossings: each placed between
// its two samples by a straight line, and the half period fitted to all of them by least
// squares, so that the error of one crossing does not decide it. 0 with fewer than three.
double CrossingPitch(const std::vector<float>& v, double rate, double fromMs, double toMs) {
    long a = std::max(1L, static_cast<long>(fromMs * rate / 1000)), b = static_cast<long>(toMs * rate / 1000);
    b = std::min(b, static_cast<long>(v.size()) - 1);
    std::vector<double> at;
    for (long i = a; i <= b; ++i)
        if ((v[i - 1] < 0) != (v[i] < 0)) at.push_back((i - 1) + v[i - 1] / (v[i - 1] - v[i]));
    const size_t n = at.size();
    if (n < 3) return 0;
    double sk = 0, st = 0, skk = 0, skt = 0;
    for (size_t k = 0; k < n; ++k) sk += k, st += at[k], skk += double(k) * k, skt += k * at[k];
    const double half = (n * skt - sk * st) / (n * skk - sk * sk);  // samples per half period
    return half > 0 ? rate / (2 * half) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_tones LOG SOUND.raw RATE [--list]\n");
        return 2;
    }
    const bool list = argc > 4 && std::strcmp(argv[4], "--list") == 0;
    std::vector<Asked> asked = ReadLog(argv[1]);
    std::vector<float> samples;
    if (!ReadSamples(argv[2], samples)) {
        std::fprintf(stderr, "bench_tones: cannot read %s\n", argv[2]);
        return 2;
    }
    std::vector<Tone> found = FindTones(samples, std::atoi(argv[3]));

    // Tones that follow each other with no silence between them (the help viewer's line
    // ticks, the steps of a sweep, the exit tune) make one sound, and the recording cannot
    // tell where one of them ends; so sounds are compared: each one's whole length, and the
    // pitch of those made of one tone.
    struct Sound {
        double startMs, lengthMs, wantedMs, hz;
        int tones;
        std::vector<double> pieceHz, pieceMs;  // each tone's (asked) or each piece's (found) pitch and length
    };
    constexpr double kGapMs = 0.5;
    std::vector<Sound> askedSounds, foundSounds;
    for (const Asked& a : asked) {
        if (!askedSounds.empty()) {
            Sound& last = askedSounds.back();
            if (a.startMs - (last.startMs + last.lengthMs) < kGapMs) {
                last.lengthMs = a.startMs + a.lengthMs - last.startMs;
                last.wantedMs += std::round(a.lengthMs);
                last.tones++;
                last.pieceHz.push_back(a.hz);
                last.pieceMs.push_back(a.lengthMs);
                continue;
            }
        }
        askedSounds.push_back({a.startMs, a.lengthMs, std::round(a.lengthMs), a.hz, 1, {a.hz}, {a.lengthMs}});
    }
    const double rate = std::atof(argv[3]);
    // The tone analysis finds a tone from its first to its last sample that is not silent;
    // the speaker's switches are short fades centred on the moment asked for, so each end is
    // moved to where the sound reaches half its level, before tones are joined into sounds:
    // the gaps between them are then measured as the calls' gaps are.
    auto halfLevel = [&](double ms, int dir) {
        constexpr float kHalf = 0.125f;  // the speaker plays at 0.25
        long i = static_cast<long>(std::lround(ms * rate / 1000.0));
        for (int k = 0; k < 48; ++k, i += dir) {
            if (i <= 0 || i + 1 >= static_cast<long>(samples.size())) break;
            float now = std::fabs(samples[i]), before = std::fabs(samples[i - dir]);
            if (now >= kHalf) {
                double f = now == before ? 0 : (kHalf - before) / (now - before);
                return ((i - dir) + dir * std::clamp(f, 0.0, 1.0)) * 1000.0 / rate;
            }
        }
        return ms;
    };
    for (Tone& t : found) {
        double begin = halfLevel(t.startMs, +1), end = halfLevel(t.startMs + t.lengthMs, -1);
        t.startMs = begin;
        t.lengthMs = end - begin;
    }
    for (const Tone& t : found) {
        if (!foundSounds.empty()) {
            Sound& last = foundSounds.back();
            if (t.startMs - (last.startMs + last.lengthMs) < kGapMs) {
                last.lengthMs = t.startMs + t.lengthMs - last.startMs;
                last.tones++;
                last.pieceHz.push_back(t.hz);
                last.pieceMs.push_back(t.lengthMs);
                continue;
            }
        }
        foundSounds.push_back({t.startMs, t.lengthMs, 0, t.hz, 1, {t.hz}, {t.lengthMs}});
    }
    double worstLength = 0, worstLengthAsked = 0, worstPitch = 0;
    size_t worstAt = 0;
    int pitched = 0;
    const size_t pairs = std::min(askedSounds.size(), foundSounds.size());
    for (size_t i = 0; i < pairs; ++i) {
        const Sound& a = askedSounds[i];
        const Sound& t = foundSounds[i];
        // Every Delay that times a tone is whole milliseconds: a tone alone is held against
        // that; tones in a row against the span of their calls, as the work between them
        // takes time of its own.
        const double wanted = a.tones == 1 ? a.wantedMs : a.lengthMs;
        if (std::fabs(t.lengthMs - wanted) > worstLength) {
            worstLength = std::fabs(t.lengthMs - wanted);
            worstAt = i;
        }
        worstLengthAsked = std::max(worstLengthAsked, std::fabs(t.lengthMs - a.lengthMs));
        // Pitch, for tones of two periods or more: a tone alone from the zero crossings of its
        // middle (its ends fade), tones in a row from the pieces the analysis split them into.
        double pitchErr = -1;
        auto judge = [&](double foundHz, double askedHz) {
            double e = std::fabs(foundHz - askedHz) / askedHz * 100;
            pitchErr = std::max(pitchErr, e);
            worstPitch = std::max(worstPitch, e);
            ++pitched;
        };
        if (a.tones == 1 && a.lengthMs * a.hz / 1000.0 >= 2) {
            double hz = CrossingPitch(samples, rate, t.startMs + 0.1, t.startMs + t.lengthMs - 0.1);
            if (hz > 0) judge(hz, a.hz);
        } else if (a.tones > 1 && a.tones == t.tones) {
            for (int k = 0; k < a.tones; ++k)
                if (a.pieceMs[k] * a.pieceHz[k] / 1000.0 >= 2 && t.pieceHz[k] > 0) judge(t.pieceHz[k], a.pieceHz[k]);
        }
        if (list)
            std::printf("%4zu asked %2d tone(s) %9.3f Hz %8.3f ms (%4.0f)  found %2d piece(s) %9.1f Hz %8.3f ms%s\n", i,
                        a.tones, a.hz, a.lengthMs, wanted, t.tones, t.hz, t.lengthMs,
                        pitchErr >= 0 ? "" : "  (no pitch compared)");
        if (list && pitchErr >= 0) std::printf("       pitch error %.3f %%\n", pitchErr);
    }
    std::printf("sounds asked %zu found %zu (of %zu tones); worst length error %.3f ms (against the calls %.3f ms); "
                "worst pitch error %.3f %% over %d tones of two periods or more\n",
                askedSounds.size(), foundSounds.size(), asked.size(), worstLength, worstLengthAsked, worstPitch, pitched);
    if (pairs > 0) {
        const Sound& a = askedSounds[worstAt];
        std::printf("longest miss: sound %zu of %d tone(s) from %.3f Hz, called for %.3f ms, found %.3f ms\n", worstAt,
                    a.tones, a.hz, a.lengthMs, foundSounds[worstAt].lengthMs);
    }
    if (askedSounds.size() != foundSounds.size()) {
        // Paired in order, every sound after the first that is missing or extra is compared
        // with the wrong one: say where the two part, as the figures above mean nothing then.
        size_t k = 0;
        while (k < pairs && std::fabs(askedSounds[k].lengthMs - foundSounds[k].lengthMs) < 1.0) ++k;
        std::printf("the recording and the calls part at sound %zu: called %.3f ms of %d tone(s) from %.3f Hz, found %.3f ms\n",
                    k, k < askedSounds.size() ? askedSounds[k].lengthMs : 0.0, k < askedSounds.size() ? askedSounds[k].tones : 0,
                    k < askedSounds.size() ? askedSounds[k].hz : 0.0, k < foundSounds.size() ? foundSounds[k].lengthMs : 0.0);
    }
    return askedSounds.size() == foundSounds.size() && !askedSounds.empty() ? 0 : 1;
}
