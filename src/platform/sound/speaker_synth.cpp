// Band-limited square wave: each flank is a windowed-sinc step placed at its exact time, so even a
// tone near the Nyquist frequency leaves nothing that folds back into the audible range.
#include "platform/sound/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kHalfWidth = 24;     // the step kernel spans +-24 samples
constexpr int kPhases = 1024;      // table entries per sample
constexpr double kCutoff = 0.44;   // of the sample rate: flat to about 18 kHz at 48 kHz
constexpr double kGain = 0.25;     // the square's Gibbs overshoot stays far from clipping
constexpr double kFadeUs = 250;    // on and off are short fades, centred on the change
constexpr int kMask = SpeakerSynth::kRing - 1;
static_assert((SpeakerSynth::kRing & kMask) == 0, "the ring is a power of two");
static_assert(SpeakerSynth::kRing > 2 * kHalfWidth + 2, "the ring holds a whole flank");

// The band-limited unit step, from 0 at -kHalfWidth to 1 at +kHalfWidth.
const std::vector<float>& StepTable() {
    static const std::vector<float> table = [] {
        const int n = 2 * kHalfWidth * kPhases;
        std::vector<double> h(n + 1);
        for (int i = 0; i <= n; ++i) {
            double x = double(i) / kPhases - kHalfWidth;
            double arg = 2 * kCutoff * x;
            double sinc = x == 0 ? 1 : std::sin(M_PI * arg) / (M_PI * arg);
            double w = double(i) / n;  // Blackman window over the kernel
            h[i] = sinc * (0.42 - 0.5 * std::cos(2 * M_PI * w) + 0.08 * std::cos(4 * M_PI * w));
        }
        std::vector<float> t(n + 1);
        double sum = 0;
        std::vector<double> cum(n + 1);
        for (int i = 1; i <= n; ++i) {
            sum += 0.5 * (h[i - 1] + h[i]);
            cum[i] = sum;
        }
        for (int i = 0; i <= n; ++i) t[i] = static_cast<float>(cum[i] / sum);
        return t;
    }();
    return table;
}

double PositionOf(const SpeakerSynth& s, uint64_t atUs) {
    return (double(atUs) - s.originUs) * s.rate / 1e6;
}

// A flank of size delta at sample position t: the smooth part into acc, the rest as a whole step.
void AddFlank(SpeakerSynth& s, double t, double delta) {
    const std::vector<float>& table = StepTable();
    long first = static_cast<long>(std::floor(t - kHalfWidth)) + 1;
    double frac = double(first) - t + kHalfWidth;  // kernel position of the first sample, in (0, 1]
    for (int j = 0; j < 2 * kHalfWidth; ++j) {
        double pos = (frac + j) * kPhases;
        int i = std::min(static_cast<int>(pos), 2 * kHalfWidth * kPhases - 1);
        double f = pos - i;
        double v = table[i] + (table[i + 1] - table[i]) * f;
        s.acc[(first + j) & kMask] += static_cast<float>(delta * v);
    }
    s.step[(first + 2 * kHalfWidth) & kMask] += static_cast<float>(delta);
}

double FadeUp(const SpeakerSynth& s, double k) {
    return std::clamp((k - s.onAt) / s.fadeSamples + 0.5, 0.0, 1.0);
}
double FadeDown(const SpeakerSynth& s, double k) {
    return std::clamp((s.offAt - k) / s.fadeSamples + 0.5, 0.0, 1.0);
}
// The fade factor as the latest switch left it (a very short tone gives a triangle).
double FadeAt(const SpeakerSynth& s, double k) {
    return s.sounding ? std::max(FadeDown(s, k), FadeUp(s, k)) : std::min(FadeUp(s, k), FadeDown(s, k));
}

// Samples already given their fade factor that a switch at p reaches back into.
void RefadeBack(SpeakerSynth& s, double p, long upTo) {
    for (long k = static_cast<long>(std::ceil(p - s.fadeSamples / 2.0)); k <= upTo; ++k) {
        float& e = s.env[k & kMask];
        e = static_cast<float>(s.sounding ? std::max<double>(e, FadeUp(s, k)) : std::min<double>(e, FadeDown(s, k)));
    }
}

void ApplyChange(SpeakerSynth& s, double hz, double p, long filledUpTo) {
    // A tone above the Nyquist frequency has nothing left once band-limited: it is silence.
    bool audible = hz > 0 && hz < s.rate / 2.0;
    if (audible && s.sounding) {
        // A new pitch keeps the phase within the current half period.
        double left = (s.nextEdge - p) * s.hz / hz;
        s.nextEdge = p + left;
        s.hz = hz;
    } else if (audible) {
        s.sounding = true;
        s.hz = hz;
        s.onAt = p;
        s.nextEdge = p + s.rate / (2 * hz);
        RefadeBack(s, p, filledUpTo);
    } else if (s.sounding) {
        s.sounding = false;
        s.offAt = p;
        RefadeBack(s, p, filledUpTo);
    }
}

// Runs the oscillator over sample positions [m, m + 1) and gives sample m + 1 its fade factor.
void Generate(SpeakerSynth& s, long m) {
    const double end = double(m) + 1;
    for (;;) {
        double change = s.pending.empty() ? 1e300 : std::max(PositionOf(s, s.pending.front().atUs), double(m));
        double flank = s.sounding ? s.nextEdge : 1e300;
        if (std::min(change, flank) >= end) break;
        if (flank <= change) {
            AddFlank(s, flank, -2 * s.sign);
            s.sign = -s.sign;
            s.nextEdge += s.rate / (2 * s.hz);
        } else {
            double hz = s.pending.front().hz;
            s.pending.pop_front();
            ApplyChange(s, hz, change, m);
        }
    }
    s.env[(m + 1) & kMask] = static_cast<float>(FadeAt(s, double(m + 1)));
}

}  // namespace

void SynthInit(SpeakerSynth& s, int sampleRate, double originUs) {
    s = SpeakerSynth{};
    s.rate = sampleRate;
    s.originUs = originUs;
    s.fadeSamples = std::max(2, static_cast<int>(std::lround(kFadeUs * sampleRate / 1e6)));
    StepTable();
    // The oscillator starts a half width ahead; those first samples are silent.
    for (long m = 0; m < kHalfWidth; ++m) s.env[m & kMask] = 0;
}

void SynthChange(SpeakerSynth& s, double hz, uint64_t atUs) {
    if (!s.pending.empty() && atUs < s.pending.back().atUs) atUs = s.pending.back().atUs;
    s.pending.push_back({atUs, hz});
    s.lastChangeUs = double(atUs);
}

void SynthRender(SpeakerSynth& s, float* out, int count) {
    if (SynthQuiet(s)) {
        // Faded out, nothing queued and every flank passed: the samples are silence, and the
        // only state that moves on is the fade factor given to each position ahead.
        for (int i = 0; i < count; ++i) {
            out[i] = 0.0f;
            s.env[(s.nextSample + kHalfWidth) & kMask] = 0.0f;
            ++s.nextSample;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        long n = static_cast<long>(s.nextSample);
        // Every flank before n + kHalfWidth touches sample n; later ones do not.
        Generate(s, n + kHalfWidth - 1);
        int k = n & kMask;
        s.level += s.step[k];
        double v = (s.acc[k] + s.level) * s.env[k];
        out[i] = static_cast<float>(v * kGain);
        s.acc[k] = 0;
        s.step[k] = 0;
        ++s.nextSample;
    }
}

double SynthNextSampleUs(const SpeakerSynth& s) { return s.originUs + double(s.nextSample) * 1e6 / s.rate; }

bool SynthQuiet(const SpeakerSynth& s) {
    return s.pending.empty() && !s.sounding &&
           double(s.nextSample) > s.offAt + s.fadeSamples + 2 * kHalfWidth;
}

void SynthShift(SpeakerSynth& s, double deltaUs) {
    if (!SynthQuiet(s)) return;
    s.originUs += deltaUs;
}

namespace {

// The timeline and the clock may differ by this much before they are put back into step.
constexpr double kResyncUs = 8000;
// A rest this long parts one sound from the next: the timeline moves in rests, not in the
// short pauses within a sound (two blips, a tune's silent step).
constexpr double kRestUs = 200000;
// A timeline this far behind the clock is moved at the next quiet moment, rest or no rest:
// that much more lead would be heard.
constexpr double kMostLagUs = 100000;
// In a rest nothing can be heard of a move, so there a lagging timeline is put back into step
// as soon as it lags this much: the next sound then keeps the lead it should.
constexpr double kRestResyncUs = 1000;

}  // namespace

void SynthFollowClock(SpeakerSynth& s, double wantUs) {
    const double drift = SynthNextSampleUs(s) - wantUs;
    s.drifts[s.driftNext] = drift;
    s.driftNext = (s.driftNext + 1) % SpeakerSynth::kDriftWindow;
    if (s.driftCount < SpeakerSynth::kDriftWindow) ++s.driftCount;
    // A late callback makes the timeline look behind; the least late one tells the truth.
    double least = s.drifts[0];
    for (int i = 1; i < s.driftCount; ++i) least = std::max(least, s.drifts[i]);
    if (!SynthQuiet(s)) return;
    const bool ahead = least > kResyncUs;
    const double rest = SynthNextSampleUs(s) - s.lastChangeUs;
    const bool behind = rest >= kRestUs ? least < -kRestResyncUs : least < -kMostLagUs;
    if (!ahead && !behind) return;
    SynthShift(s, -least);
    // The callbacks before the move measured the old timeline.
    s.driftCount = 0;
    s.driftNext = 0;
}
