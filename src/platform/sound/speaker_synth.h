// The speaker's sound as samples: a band-limited square wave that follows a timeline of tone changes.
// Neutral code (no audio library): the real PC's audio callback drives it, tests render it offline.
#pragma once

#include <cstdint>
#include <deque>

// A tone change on the program's clock: hz from atUs on, 0 for silence.
struct SpeakerChange {
    uint64_t atUs;
    double hz;
};

struct SpeakerSynth {
    static constexpr int kRing = 128;  // must hold the step kernel's width and the fades
    int rate = 48000;
    double originUs = 0;       // program time of sample 0
    uint64_t nextSample = 0;   // index of the next sample handed out
    std::deque<SpeakerChange> pending;
    double lastChangeUs = 0;   // time of the latest change queued

    // The oscillator runs ahead of the output by the kernel's half width.
    double hz = 0;
    bool sounding = false;
    double nextEdge = 0;       // sample position of the next flank while sounding
    double sign = 1;           // +1 or -1: the level the square rests at
    // Fades: the last switch on and the last switch off, in sample positions.
    double onAt = -1e300, offAt = -1e300;
    int fadeSamples = 12;

    float acc[kRing] = {};     // band-limited flanks not yet handed out
    float step[kRing] = {};    // whole flanks that take effect from a sample on
    float env[kRing] = {};     // fade factor of each sample
    double level = 1;          // sum of the flanks that have fully passed

    // How far the timeline stood from the clock at the last few callbacks (see SynthFollowClock).
    static constexpr int kDriftWindow = 8;
    double drifts[kDriftWindow] = {};
    int driftCount = 0, driftNext = 0;
};

// Sample 0 is heard when the program's clock shows originUs.
void SynthInit(SpeakerSynth& s, int sampleRate, double originUs);
// Queues a tone change; changes come in time order (a late one takes effect at once).
void SynthChange(SpeakerSynth& s, double hz, uint64_t atUs);
// Renders the next count samples (mono, about -12 dB at most) into out.
void SynthRender(SpeakerSynth& s, float* out, int count);
// The program time of the next sample to be rendered.
double SynthNextSampleUs(const SpeakerSynth& s);
// True when nothing is queued and the speaker has faded out: the timeline may then be shifted.
bool SynthQuiet(const SpeakerSynth& s);
// Moves the timeline by deltaUs (later program times map to the same samples); only while quiet.
void SynthShift(SpeakerSynth& s, double deltaUs);
// Keeps the timeline in step with the program's clock: wantUs is the program time that the
// next sample should have, as a device callback finds it now. A callback can come late, never
// early, so the clock is read from the least late of the last few; the timeline is moved only
// while the speaker is quiet, and only after a rest, so that the pause between two tones of
// one sound keeps its length: a late timeline (more lead) waits for a rest, one that runs
// ahead, which could let a change come too late, does not.
void SynthFollowClock(SpeakerSynth& s, double wantUs);
