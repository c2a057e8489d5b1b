// The real PC's speaker: tone changes stamped with the program's clock, played a fixed latency later.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/host/signals.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound/speaker_synth.h"

namespace {

// Sound comes out this long after the program asked for it, so that every change reaches
// the synthesis before its time: a callback renders up to two buffers ahead (43 ms), the
// timeline may run up to a resync's worth ahead (8 ms), a switch may be stamped up to 5 ms
// back (see pacing.cpp), and a buffer's worth (21 ms) is left for callbacks out of step.
constexpr double kLatencyUs = 77000;

// A device that has played nothing but silence for this long is closed: SDL's audio thread
// would otherwise wake for every buffer. The next tone opens it again, well within the latency.
constexpr auto kQuietBeforeClose = std::chrono::milliseconds(1000);

SDL_AudioSpec wanted{};  // what every opening of the device asks for
std::atomic<SDL_AudioDeviceID> device{0};  // 0 while closed
bool closable = false;  // a recording (SDL's disk driver) keeps its silences, so it stays open
SpeakerSynth synth;
bool synthReady = false;  // the timeline has been set up by the first opening
double bufferUs = 0;  // one device buffer's worth of sound
bool speakerSounding = false;  // the program has a tone on (whether or not a device plays it)
// Tone changes on their way to the synthesis. The device's own lock is held for the whole of
// a callback; the program must not wait that long to switch the speaker, or the tone it
// times would be late to start, so changes pass through this short-held lock instead.
// It also guards the keeper's state below.
std::mutex changesLock;
std::vector<SpeakerChange> changes;
uint64_t lastChangeUs = 0;  // when the program last switched the speaker
// The keeper thread opens the device for a tone and closes it after a silence: opening and
// closing take milliseconds that the program's own thread cannot spare.
// Both are made once and never destroyed: an exit that does not come through BkExit (the X
// connection lost) must neither wait for a condition that the keeper waits on nor find a
// thread still joinable.
std::thread* keeper = nullptr;
std::condition_variable& keeperWake = *new std::condition_variable;  // a change came while closed, or the end
bool finishing = false;  // the program ends: the keeper stops
bool closing = false;  // the device is being closed: changes wait for the next opening

void TakeChanges() {
    std::lock_guard<std::mutex> hold(changesLock);
    if (closing) return;
    for (const SpeakerChange& c : changes) SynthChange(synth, c.hz, c.atUs);
    changes.clear();
}

// Runs on SDL's audio thread, with the device locked.
void Callback(void*, Uint8* stream, int len) {
    float* out = reinterpret_cast<float*>(stream);
    int count = len / static_cast<int>(sizeof(float));
    const uint64_t now = BkNowUs();
    TakeChanges();
    // The samples asked for now are heard about one buffer from now.
    SynthFollowClock(synth, double(now) + bufferUs - kLatencyUs);
#ifdef KVELIN_LATENCY_LOG
    static bool silentSoFar = true;
    if (SynthQuiet(synth)) silentSoFar = true;
#endif
    SynthRender(synth, out, count);
#ifdef KVELIN_LATENCY_LOG
    for (int i = 0; silentSoFar && i < count; ++i)
        if (out[i] != 0.0f) {
            SdlBenchHeard(now + static_cast<uint64_t>(bufferUs + 1e6 * i / synth.rate));
            silentSoFar = false;
        }
#endif
}

// Opens the device and starts it, the timeline set up afresh in step with the clock.
bool OpenDevice() {
    SDL_AudioSpec have{};
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!opened) return false;
    bufferUs = 1e6 * have.samples / have.freq;
    // The device is closed only while the speaker is quiet, so the timeline starts afresh in step
    // with the clock: the first tone after a silence sounds as far after its call as every other.
    SynthInit(synth, have.freq, double(BkNowUs()) + bufferUs - kLatencyUs);
    synthReady = true;
    device = opened;
    SDL_PauseAudioDevice(opened, 0);
    return true;
}

// Closes the device once it has sounded nothing for a while; true when it did.
bool CloseIfQuiet() {
    SDL_AudioDeviceID open = device;
    // The device's lock first, then the changes' lock, as the callback takes them.
    SDL_LockAudioDevice(open);
    bool quiet = SynthQuiet(synth);
    {
        std::lock_guard<std::mutex> hold(changesLock);
        quiet = quiet && changes.empty() && !speakerSounding &&
                BkNowUs() - lastChangeUs >= uint64_t(std::chrono::microseconds(kQuietBeforeClose).count());
        closing = quiet;
    }
    SDL_UnlockAudioDevice(open);
    if (!quiet) return false;
    SDL_CloseAudioDevice(open);
    std::lock_guard<std::mutex> hold(changesLock);
    device = 0;
    closing = false;
    return true;
}

void Keep() {
    std::unique_lock<std::mutex> hold(changesLock);
    while (!finishing) {
        if (device == 0) {
            // Closed: nothing wakes this thread but a tone change or the end.
            keeperWake.wait(hold, [] { return finishing || !changes.empty(); });
            if (finishing) break;
            hold.unlock();
            bool opened = OpenDevice();
            hold.lock();
            // A device that has gone away leaves the speaker silent until it can be opened again.
            if (!opened) changes.clear();
            continue;
        }
        keeperWake.wait_for(hold, kQuietBeforeClose, [] { return finishing; });
        if (finishing) break;
        hold.unlock();
        CloseIfQuiet();
        hold.lock();
    }
}

}  // namespace


void SdlAudioOpen() {
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // A callback renders the buffer after the one now playing, so the latency must cover two
    // buffers; fewer, larger buffers would wake the audio thread less often still, at a
    // latency that could be heard.
    wanted.samples = 1024;
    wanted.callback = Callback;
    // The breaks' signals must reach the program's thread, whose wait for events they cut
    // short; the audio threads (SDL's, and the keeper with those it starts) never take them.
    WithoutBreaks([] {
        // The first opening is here, in the start-up's first long pause: the first tone is not kept waiting.
        if (OpenDevice()) {
            const char* driver = SDL_GetCurrentAudioDriver();
            closable = !(driver && std::string(driver) == "disk");
            if (closable) keeper = new std::thread(Keep);
        }
        // No sound device: the speaker stays silent.
    });
}

// A busy machine holds the thread up a millisecond or two between a Delay and its switch;
// kLatencyUs leaves room for a switch stamped 5 ms back.
uint64_t BkSwitchSlackUs() { return 5000; }

void BkSpeaker(double hz, uint64_t atUs) {
    SdlStartDevices();
#ifdef KVELIN_LATENCY_LOG
    SdlBenchTone(hz, atUs);
#endif
    std::lock_guard<std::mutex> hold(changesLock);
    speakerSounding = hz > 0;
    lastChangeUs = BkNowUs();
    if (!synthReady) return;
    changes.push_back({atUs, hz});
    if (device == 0) keeperWake.notify_one();
}

bool SdlSpeakerSounding() { return speakerSounding; }

void SdlAudioFinish() {
    if (keeper) {
        {
            std::lock_guard<std::mutex> hold(changesLock);
            finishing = true;
        }
        keeperWake.notify_one();
        keeper->join();
        delete keeper;
        keeper = nullptr;
        // A tone asked for while the device was closed still plays.
        bool waiting = false;
        {
            std::lock_guard<std::mutex> hold(changesLock);
            waiting = !changes.empty();
        }
        if (device == 0 && waiting) OpenDevice();
    }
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
