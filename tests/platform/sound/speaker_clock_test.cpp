// The speaker's timeline against the program's clock, as a device's callbacks drive it: it
// follows the clock, and a pause within a sound keeps its length however the callbacks come.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/sound/speaker_synth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;                         // samples per callback, as the window asks
constexpr double kBufferUs = 1e6 * kBuffer / kRate;   // 21.3 ms
constexpr double kLatencyUs = 77000;                  // the window's lead

// One run of callbacks: callbackAt(k) is the program time of callback k. Each callback first
// queues the changes that the program has made by then, then asks for its samples.
struct Device {
    std::function<double(int)> callbackAt;
    std::vector<SpeakerChange> changes;  // in time order
    std::vector<float> out;

    void Run(double untilUs) {
        SpeakerSynth s;
        SynthInit(s, kRate, callbackAt(0) + kBufferUs - kLatencyUs);
        size_t next = 0;
        for (int k = 0; callbackAt(k) < untilUs; ++k) {
            const double now = callbackAt(k);
            while (next < changes.size() && changes[next].atUs <= now) {
                SynthChange(s, changes[next].hz, changes[next].atUs);
                ++next;
            }
            SynthFollowClock(s, now + kBufferUs - kLatencyUs);
            out.resize(out.size() + kBuffer);
            SynthRender(s, out.data() + out.size() - kBuffer, kBuffer);
        }
    }
    // Where each sound begins (its first loud sample), in ms of the recording.
    std::vector<double> Onsets() const {
        std::vector<double> at;
        bool loud = false;
        size_t quiet = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            if (std::fabs(out[i]) >= 0.03f) {
                if (!loud) at.push_back(1000.0 * double(i) / kRate);
                loud = true;
                quiet = 0;
            } else if (loud && ++quiet > 200) {
                loud = false;
            }
        }
        return at;
    }
};

// Two blips of 100 Hz for 10 ms, 100 ms from start to start, as Ctrl+R gives them.
void AddBlips(std::vector<SpeakerChange>& changes, double atUs) {
    for (double t : {atUs, atUs + 100000}) {
        changes.push_back({static_cast<uint64_t>(t), 100.0});
        changes.push_back({static_cast<uint64_t>(t + 10000), 0.0});
    }
}

struct ClockCase {
    const char* what;
    std::function<double(int)> callbackAt;
    bool steady;      // the device plays on at its rate whenever the callback comes
    double mostLagMs;  // how late a sound after a rest may be heard (below)
};

const ClockCase kClocks[] = {
    {"callbacks on time", [](int k) { return k * kBufferUs; }, true, 1},
    // The recordings' disk device: a buffer every 22 ms, so its clock runs 3 % slow.
    // It falls behind by 0.7 ms a buffer; in a rest the timeline follows it to within a
    // millisecond and the window's drift (it was 10 to 15 ms late when only a resync's worth
    // of lag moved it).
    {"a device clock 3 % slow", [](int k) { return k * 22000.0; }, false, 4},
    // A loaded machine: now and then a callback comes 14 ms late (the device plays on).
    {"every ninth callback 14 ms late", [](int k) { return k * kBufferUs + (k % 9 == 4 ? 14000 : 0); }, true, 1},
    // ... or, more often, a few milliseconds late: less than a resync's worth, so a move made on
    // one such callback would stay and make the next sound late by as much.
    {"every fifth callback 6 ms late", [](int k) { return k * kBufferUs + (k % 5 == 2 ? 6000 : 0); }, true, 1},
    {"a device clock 3 % slow, every fifth callback 6 ms late",
     [](int k) { return k * 22000.0 + (k % 5 == 2 ? 6000 : 0); }, false, 10},
    // ... or the slow device loses the time for good when its thread is held up.
    {"a slow device held up 14 ms every 300 ms",
     [](int k) { return k * 22000.0 + 14000.0 * std::floor(k * 22000.0 / 300000); }, false, 24},
};

// When sample n is heard: a steady device plays it at its own rate; one that waits for its
// callbacks plays each buffer as its callback hands it over.
double HeardUs(const ClockCase& c, double n) {
    if (c.steady) return kBufferUs + n * 1e6 / kRate;
    const int k = static_cast<int>(n) / kBuffer;
    return c.callbackAt(k) + kBufferUs + (n - k * kBuffer) * 1e6 / kRate;
}

}  // namespace

TEST(SpeakerClock, ThePauseBetweenTwoBlipsKeepsItsLength) {
    for (const ClockCase& c : kClocks) {
        // Blips at many moments, so that every phase of the callbacks and of the drift falls
        // into the pause between them somewhere.
        for (int start = 0; start < 60; ++start) {
            Device d{c.callbackAt, {}, {}};
            const double at = 1000000 + start * 7300.0;
            AddBlips(d.changes, at);
            d.Run(at + 400000);
            std::vector<double> onsets = d.Onsets();
            ASSERT_EQ(onsets.size(), 2u) << c.what << ", blips at " << at / 1000 << " ms";
            EXPECT_NEAR(onsets[1] - onsets[0], 100.0, 0.1) << c.what << ", blips at " << at / 1000 << " ms";
        }
    }
}

TEST(SpeakerClock, AfterARestASoundComesWithTheLeadItShould) {
    // A blip after every second of silence, for twenty seconds: each is heard the lead after
    // the program played it (give or take what the timeline may drift before it is moved),
    // however far the device's clock has run off by then.
    for (const ClockCase& c : kClocks) {
        Device d{c.callbackAt, {}, {}};
        for (int i = 1; i <= 20; ++i) {
            d.changes.push_back({static_cast<uint64_t>(i * 1000000), 440.0});
            d.changes.push_back({static_cast<uint64_t>(i * 1000000 + 10000), 0.0});
        }
        d.Run(21000000);
        std::vector<double> onsets = d.Onsets();
        ASSERT_EQ(onsets.size(), 20u) << c.what;
        for (int i = 1; i <= 20; ++i) {
            const double heardUs = HeardUs(c, onsets[i - 1] * kRate / 1000.0);
            // Never early; late by at most what the timeline may lag behind the device's
            // clock before the least late of the callbacks shows it.
            const double offMs = (heardUs - i * 1e6 - kLatencyUs) / 1000;
            EXPECT_GE(offMs, -1) << c.what << ", blip " << i;
            EXPECT_LE(offMs, c.mostLagMs) << c.what << ", blip " << i;
        }
    }
}
