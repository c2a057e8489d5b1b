// The speaker's rendered sound, measured from the samples: tone lengths, pitch, no aliasing, no clicks, silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "platform/sound/speaker_synth.h"

namespace {

constexpr int kRate = 48000;

struct Tone {
    double hz;
    uint64_t onUs, offUs;
};

std::vector<float> RenderTones(const std::vector<Tone>& tones, double seconds) {
    SpeakerSynth s;
    SynthInit(s, kRate, 0);
    for (const Tone& t : tones) {
        SynthChange(s, t.hz, t.onUs);
        if (t.offUs) SynthChange(s, 0, t.offUs);
    }
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    // In blocks of odd sizes, as an audio callback asks for them.
    for (size_t at = 0; at < out.size();) {
        int n = static_cast<int>(std::min<size_t>(out.size() - at, 317));
        SynthRender(s, out.data() + at, n);
        at += n;
    }
    return out;
}

float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

// The magnitude of one frequency in a Hann-windowed stretch of the samples.
double Magnitude(const std::vector<float>& v, size_t from, size_t n, double hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
        double ph = 2 * M_PI * hz * double(i) / kRate;
        re += w * v[from + i] * std::cos(ph);
        im += w * v[from + i] * std::sin(ph);
    }
    return std::sqrt(re * re + im * im) / n;
}

// Magnitudes of a Hann-windowed stretch of 2^k samples, bin i at i * kRate / n Hz.
std::vector<double> Spectrum(const std::vector<float>& v, size_t from, size_t n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = v[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2 * M_PI / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                auto x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
    std::vector<double> m(n / 2);
    for (size_t i = 0; i < n / 2; ++i) m[i] = std::abs(a[i]) / n;
    return m;
}

TEST(SpeakerSynth, ToneLastsAsLongAsTheProgramPlayedIt) {
    const Tone cases[] = {
        {440.126, 100000, 105000},   // the menus' 5 ms ticks
        {1000.15, 100000, 105000},   // a flank falls right on the end
        {3000.46, 50000, 51000},
        {33.0, 200000, 230000},      // shorter than one half period: a single pulse
        {19244.87, 100000, 105000},
    };
    for (const Tone& t : cases) {
        auto out = RenderTones({t}, 0.4);
        const float threshold = 0.5f * Peak(out);
        ASSERT_GT(threshold, 0.05f) << t.hz;
        long first = -1, last = -1;
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs(out[i]) >= threshold) {
                if (first < 0) first = long(i);
                last = long(i);
            }
        double startUs = first * 1e6 / kRate, lengthUs = (last - first + 1) * 1e6 / kRate;
        EXPECT_NEAR(startUs, double(t.onUs), 200) << t.hz;
        EXPECT_NEAR(lengthUs, double(t.offUs - t.onUs), 200) << t.hz;
        // Outside the tone and its short fades, nothing at all.
        EXPECT_EQ(Peak(out, 0, size_t(t.onUs * kRate / 1e6) - 24), 0.0f) << t.hz;
        EXPECT_EQ(Peak(out, size_t(t.offUs * kRate / 1e6) + 48), 0.0f) << t.hz;
    }
}

TEST(SpeakerSynth, PitchMatchesTheRequestedFrequency) {
    for (double hz : {33.0, 440.126, 1000.15, 5012.2, 12000.0}) {
        auto out = RenderTones({{hz, 10000, 0}}, 1.0);
        // Zero crossings, placed between samples, over the steady part.
        std::vector<double> crossings;
        for (size_t i = kRate / 10; i + 1 < out.size(); ++i)
            if ((out[i] < 0) != (out[i + 1] < 0))
                crossings.push_back(i + out[i] / (out[i] - out[i + 1]));
        ASSERT_GT(crossings.size(), 20u) << hz;
        double span = (crossings.back() - crossings.front()) / kRate;
        double measured = (crossings.size() - 1) / (2 * span);
        EXPECT_NEAR(measured, hz, hz * 5e-4) << hz;
    }
}

TEST(SpeakerSynth, HighToneHasNoAliasesBelowTenKilohertz) {
    // A naive square at 19245 Hz folds its third harmonic back to about 9.7 kHz at a third of the fundamental.
    const double hz = 19244.87;
    auto out = RenderTones({{hz, 0, 0}}, 0.8);
    const size_t n = 32768;
    auto spectrum = Spectrum(out, kRate / 20, n);
    double fundamental = *std::max_element(spectrum.begin(), spectrum.end());
    EXPECT_NEAR(double(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin()) * kRate / n, hz, 3.0);
    // A square of level 0.25 has a fundamental of amplitude 0.25 * 4 / pi; this spectrum shows a quarter of it.
    EXPECT_GT(fundamental, 0.25 * 4 / M_PI / 4 * 0.5) << "the tone itself is still there, within 6 dB";
    double worst = 0, worstHz = 0;
    for (size_t i = 20 * n / kRate; i <= 10000 * n / kRate; ++i)
        if (spectrum[i] > worst) worst = spectrum[i], worstHz = double(i) * kRate / n;
    EXPECT_LT(20 * std::log10(worst / fundamental), -60) << "strongest alias at " << worstHz << " Hz";
}

TEST(SpeakerSynth, SilenceWhenOffOrAboveTheNyquistFrequency) {
    EXPECT_EQ(Peak(RenderTones({}, 0.2)), 0.0f);
    EXPECT_EQ(Peak(RenderTones({{0, 1000, 0}}, 0.2)), 0.0f) << "switching off an idle speaker";
    EXPECT_EQ(Peak(RenderTones({{30000, 1000, 0}}, 0.2)), 0.0f) << "inaudible above half the rate";
    auto out = RenderTones({{600.0, 10000, 50000}}, 0.3);
    EXPECT_GT(Peak(out), 0.1f);
    EXPECT_EQ(Peak(out, size_t(0.051 * kRate)), 0.0f);
}

TEST(SpeakerSynth, SwitchingOnAndOffFadesWithoutAClick) {
    // 33 Hz: its own flanks are far from the switches, so any jump there would be a click.
    auto out = RenderTones({{33.0, 100000, 108000}}, 0.3);
    const float full = Peak(out);
    for (double atUs : {100000.0, 108000.0}) {
        size_t c = size_t(atUs * kRate / 1e6);
        float biggestStep = 0;
        for (size_t i = c - 48; i < c + 48; ++i) biggestStep = std::max(biggestStep, std::fabs(out[i + 1] - out[i]));
        EXPECT_LT(biggestStep, 0.2f * full) << atUs;
    }
    // The fades are short: full level within half a millisecond of switching on.
    EXPECT_GT(std::fabs(out[size_t(0.1005 * kRate)]), 0.95f * full);
    EXPECT_LT(std::fabs(out[size_t(0.1080 * kRate + 24)]), 0.01f * full);
}

TEST(SpeakerSynth, NewPitchWhileSoundingCarriesOnWithoutAGap) {
    auto out = RenderTones({{440.126, 10000, 0}, {660.0, 200000, 0}}, 0.4);
    auto rms = [&](double fromS, double toS) {
        double sum = 0;
        size_t a = size_t(fromS * kRate), b = size_t(toS * kRate);
        for (size_t i = a; i < b; ++i) sum += double(out[i]) * out[i];
        return std::sqrt(sum / (b - a));
    };
    double steady = rms(0.05, 0.15);
    EXPECT_NEAR(rms(0.195, 0.205), steady, 0.1 * steady);
    // The new pitch from the change on.
    EXPECT_GT(Magnitude(out, size_t(0.25 * kRate), kRate / 8, 660.0),
              20 * Magnitude(out, size_t(0.25 * kRate), kRate / 8, 440.126));
}

TEST(SpeakerSynth, QuietOnlyOnceEverythingHasPlayedOut) {
    SpeakerSynth s;
    SynthInit(s, kRate, 0);
    EXPECT_TRUE(SynthQuiet(s));
    SynthChange(s, 500, 20000);
    SynthChange(s, 0, 30000);
    EXPECT_FALSE(SynthQuiet(s));
    std::vector<float> buf(480);
    double firstQuietUs = -1;
    for (int i = 0; i < 100 && firstQuietUs < 0; ++i) {
        SynthRender(s, buf.data(), int(buf.size()));
        if (SynthQuiet(s)) firstQuietUs = SynthNextSampleUs(s);
    }
    EXPECT_GT(firstQuietUs, 30000);
    EXPECT_LT(firstQuietUs, 45000);
    // Shifting while quiet moves later changes along.
    SynthShift(s, 1000);
    EXPECT_NEAR(SynthNextSampleUs(s), firstQuietUs + 1000, 1e-6);
}

}  // namespace
