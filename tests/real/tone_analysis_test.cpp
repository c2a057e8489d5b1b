// The window tests judge recorded sound with FindTones; here it reads sound rendered offline from known tones.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/speaker_synth.h"
#include "real/support/tone_analysis.h"

namespace {

struct Step {
    double hz;  // 0 for silence
    int ms;
};

// Renders the steps from 20 ms on, with 50 ms of silence after them.
std::vector<float> Render(const std::vector<Step>& steps) {
    SpeakerSynth synth;
    SynthInit(synth, 48000, 0);
    uint64_t t = 20000;
    for (const Step& s : steps) {
        SynthChange(synth, s.hz, t);
        t += uint64_t(s.ms) * 1000;
    }
    SynthChange(synth, 0, t);
    std::vector<float> out((t / 1000 + 50) * 48);
    SynthRender(synth, out.data(), static_cast<int>(out.size()));
    return out;
}

TEST(ToneAnalysis, ReadsTonesBackWithTheirStartsLengthsAndPitches) {
    // The exit tune: changes of pitch without a gap, and one silence.
    std::vector<Step> tune = {{320, 30}, {500, 40}, {0, 10}, {250, 30}, {150, 35}, {100, 40}, {90, 50}, {50, 90}};
    std::vector<Tone> tones = FindTones(Render(tune), 48000);
    ASSERT_EQ(tones.size(), 7u);
    double t = 20;
    size_t k = 0;
    for (const Step& s : tune) {
        if (s.hz > 0) {
            SCOPED_TRACE(s.hz);
            EXPECT_NEAR(tones[k].startMs, t, 0.5);
            EXPECT_NEAR(tones[k].lengthMs, s.ms, 0.8);
            EXPECT_NEAR(tones[k].hz, s.hz, s.hz * 0.01);
            ++k;
        }
        t += s.ms;
    }
}

TEST(ToneAnalysis, ShortAndLowTones) {
    // The menu's tick (no flank at all), its Enter tone (one flank) and the two blips of a reset.
    std::vector<Tone> tones = FindTones(Render({{20, 5}, {0, 40}, {33, 30}, {0, 40}, {100, 10}, {0, 90}, {100, 10}}), 48000);
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_NEAR(tones[0].lengthMs, 5, 0.5);
    EXPECT_EQ(tones[0].hz, 0);
    EXPECT_NEAR(tones[1].startMs, 65, 0.5);
    EXPECT_NEAR(tones[1].lengthMs, 30, 0.5);
    EXPECT_NEAR(tones[1].hz, 33, 0.5);
    EXPECT_NEAR(tones[2].lengthMs, 10, 0.5);
    EXPECT_NEAR(tones[2].hz, 100, 1);
    EXPECT_NEAR(tones[3].startMs - tones[2].startMs, 100, 0.5);
}

TEST(ToneAnalysis, SilenceHasNoTones) {
    EXPECT_TRUE(FindTones(std::vector<float>(48000, 0.0f), 48000).empty());
    EXPECT_TRUE(FindTones(std::vector<float>(48000, 0.01f), 48000).empty());
}

}  // namespace
