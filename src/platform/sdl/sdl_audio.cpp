// The real PC's speaker: tone changes stamped with the program's clock, played a fixed latency later.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound/speaker_synth.h"

namespace {

// Sound comes out this long after the program asked for it, so that every change reaches
// the synthesis before its time: a callback renders up to two buffers ahead (43 ms), the
// timeline may run up to a resync's worth ahead (8 ms), a switch may be stamped up to 5 ms
// back (see pacing.cpp), and a buffer's worth (21 ms) is left for callbacks out of step.
constexpr double kLatencyUs = 77000;
// The audio clock and the program's clock drift apart slowly; while the speaker is quiet
// the timeline is moved back into step once they differ by this much.
constexpr double kResyncUs = 8000;

SDL_AudioDeviceID device = 0;
SpeakerSynth synth;
double bufferUs = 0;  // one device buffer's worth of sound
bool speakerSounding = false;  // the program has a tone on (whether or not a device plays it)
// Tone changes on their way to the synthesis. The device's own lock is held for the whole of
// a callback; the program must not wait that long to switch the speaker, or the tone it
// times would be late to start, so changes pass through this short-held lock instead.
std::mutex changesLock;
std::vector<SpeakerChange> changes;

void TakeChanges() {
    std::lock_guard<std::mutex> hold(changesLock);
    for (const SpeakerChange& c : changes) SynthChange(synth, c.hz, c.atUs);
    changes.clear();
}

// Runs on SDL's audio thread, with the device locked.
void Callback(void*, Uint8* stream, int len) {
    float* out = reinterpret_cast<float*>(stream);
    int count = len / static_cast<int>(sizeof(float));
    TakeChanges();
    // The samples asked for now are heard about one buffer from now.
    double want = double(BkNowUs()) + bufferUs - kLatencyUs;
    double drift = SynthNextSampleUs(synth) - want;
    if (std::fabs(drift) > kResyncUs && SynthQuiet(synth)) SynthShift(synth, -drift);
    SynthRender(synth, out, count);
}

}  // namespace

void SdlAudioOpen() {
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // A callback renders the buffer after the one now playing, so the latency must cover two
    // buffers; fewer, larger buffers would wake the audio thread less often still, at a
    // latency that could be heard.
    want.samples = 1024;
    want.callback = Callback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) return;  // no sound device: the speaker stays silent
    bufferUs = 1e6 * have.samples / have.freq;
    SynthInit(synth, have.freq, double(BkNowUs()) + bufferUs - kLatencyUs);
    SDL_PauseAudioDevice(device, 0);
}

// A busy machine holds the thread up a millisecond or two between a Delay and its switch;
// kLatencyUs leaves room for a switch stamped 5 ms back.
uint64_t BkSwitchSlackUs() { return 5000; }

void BkSpeaker(double hz, uint64_t atUs) {
    speakerSounding = hz > 0;
#ifdef KVELIN_LATENCY_LOG
    SdlBenchTone(hz, atUs);
#endif
    if (!device) return;
    std::lock_guard<std::mutex> hold(changesLock);
    changes.push_back({atUs, hz});
}

bool SdlSpeakerSounding() { return speakerSounding; }

void SdlAudioFinish() {
    if (!device) return;
    // A tone left on ends with the program (faded, not cut); everything queued plays first.
    uint64_t now = BkNowUs();
    SDL_LockAudioDevice(device);
    TakeChanges();
    SynthChange(synth, 0, now);
    SDL_UnlockAudioDevice(device);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::microseconds(uint64_t(kLatencyUs) + 1000000);
    for (;;) {
        SDL_LockAudioDevice(device);
        bool quiet = SynthQuiet(synth);
        SDL_UnlockAudioDevice(device);
        if (quiet || std::chrono::steady_clock::now() > giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The device still holds what was rendered last.
    std::this_thread::sleep_for(std::chrono::microseconds(uint64_t(2 * bufferUs)));
    SDL_CloseAudioDevice(device);
    device = 0;
}
