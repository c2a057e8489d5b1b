// The real PC's machine: start-up, the steady clock, waiting for events, exit, and the host services.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/dos/program_start.h"
#include "platform/host/memory.h"
#include "platform/host/signals.h"
#include "platform/host/standard_streams.h"
#include "platform/host/terminal.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_speech.h"

namespace {

const auto clockStart = std::chrono::steady_clock::now();
bool eventsReady = false;
uint64_t lastPumpUs = 0;
// The host's last free-memory reading (BkMemory), and when it was done.
int64_t memoryAvailable = 0, memoryLargest = 0;
uint64_t memoryReadAtUs = 0;
bool memoryRead = false;

// Takes in every pending event; true when one of them was input. The window system is asked
// at most once a millisecond: polling loops call this far more often than anyone types.
bool DrainEvents() {
    if (!eventsReady) return false;
    uint64_t now = BkNowUs();
    if (now - lastPumpUs >= 1000 || now < lastPumpUs) {
        SDL_PumpEvents();
        lastPumpUs = now;
    }
    bool input = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) input |= SdlHandleEvent(e);
    return input;
}

// A wait for the user may end late; a timed one (Delay, a tone) sleeps to just short of
// its end and spins the rest, since a sleeping thread can wake late.
void SleepPreciselyUntil(uint64_t untilUs, bool idle) {
    // A busy machine can wake a sleeper a good fraction of a millisecond late; the spin
    // itself never gives the processor away, as a yield could lose it for a whole time slice.
    constexpr uint64_t kSpinUs = 1000;
    if (idle || untilUs < kSpinUs) {
        std::this_thread::sleep_until(clockStart + std::chrono::microseconds(untilUs));
        return;
    }
    std::this_thread::sleep_until(clockStart + std::chrono::microseconds(untilUs - kSpinUs));
    while (BkNowUs() < untilUs) {
    }
}

// SDL's wait for events retries after a signal, so a break would wait for the wait's end: an
// event wakes it.
void WakeForBreak() {
    if (!eventsReady) return;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

}  // namespace

int SdlMain(int argc, char** argv) {
    SDL_BENCH_STEP("main");
    OpenClosedStandardStreams();
    if (SdlAnswerInfoSwitch(argc, argv)) return 0;
    // The breaks are ours: SDL must not turn SIGINT into a quit event of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) == 0) {
        eventsReady = true;
#ifdef KVELIN_LATENCY_LOG
        SdlBenchWatchEvents();
#endif
    } else {
        std::fprintf(stderr, "kvelin: no event handling: %s\n", SDL_GetError());
    }
    SDL_BENCH_STEP("events");
    InstallBreakSignals(WakeForBreak);
    SDL_BENCH_STEP("breaks");
    std::vector<std::string> args(argv, argv + argc);
    StartProgram(args);
}

uint64_t BkNowUs() {
    return SteadyClockUs(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - clockStart).count());
}

void BkPollInput() { DrainEvents(); }

void SdlStartDevices() {
    static bool started = false;
    if (started) return;
    started = true;
    SdlGamepadStart();
    SDL_BENCH_STEP("pads");
    // No sound device is no error: the speaker is then silent.
    SdlQuietAudioLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) SdlAudioOpen();
    SDL_BENCH_STEP("audio");
}

void BkLongPause(uint64_t) {
    // A pause before there is a window (the start-up checks) is the time to start the pads and
    // the sound device and to connect to the display, which would otherwise hold up the start
    // and the first picture by as much (some 3 ms, and tens of ms).
    SdlStartDevices();
    if (!SdlWindowOpen()) SdlVideoPrepare();
}

void BkWait(uint64_t untilUs) {
    // The last stretch is slept precisely: event waits only count whole milliseconds.
    constexpr uint64_t kFineUs = 2000;
    for (;;) {
        uint64_t now = BkNowUs();
        if (now + kFineUs >= untilUs) {
            // So close to its end, a timed wait (a tone's) asks the window system for nothing:
            // a look at the events can take longer than what is left.
            if (now < untilUs) SleepPreciselyUntil(untilUs, false);
            return;
        }
        DrainEvents();
        now = BkNowUs();
        if (now >= untilUs) return;
        uint64_t left = untilUs - now;
        if (SdlSpeakerSounding()) {
            // This wait times a tone: a wait for events can wake a millisecond or more late
            // on a busy machine, a precise sleep cannot. Input waits for the next look.
            SleepPreciselyUntil(untilUs, false);
            return;
        }
        if (left <= kFineUs || !eventsReady) {
            SleepPreciselyUntil(untilUs, false);
            // Input that came meanwhile waits for the caller's next look.
            return;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>((left - kFineUs) / 1000) + 1)) SdlHandleEvent(e);
    }
}

void BkWaitForUser(uint64_t, uint64_t latestUs) {
    // A wait for the user comes only when the last turn changed nothing on the screen; any
    // input, a break or a picture to show again (an expose, a resize) ends it at once.
    for (;;) {
        if (DrainEvents() || SdlFramePending()) return;
        uint64_t now = BkNowUs();
        if (now >= latestUs) return;
        if (!eventsReady) {
            SleepPreciselyUntil(latestUs, true);
            return;
        }
        // A wait for the user may end a little late, so it is one wait for events up to the
        // first whole millisecond past its end: the program wakes once a refresh.
        SDL_Event e;
        bool got = SDL_WaitEventTimeout(&e, static_cast<int>((latestUs - now + 999) / 1000));
        // The wait has just asked the window system: the next look need not ask again.
        lastPumpUs = BkNowUs();
        if (got && SdlHandleEvent(e)) {
            DrainEvents();
            return;
        }
        // A signal cuts the wait short with no event; the program's break handler is due.
        if (BreakPending()) return;
    }
}

void BkExit(int code) {
    SdlAudioFinish();
    // Said as the page's status line says it.
    SpeechSay(code == 0 ? std::string("Program skončil.") : "Program skončil chybou " + std::to_string(code) + ".");
    SpeechFinish();
    TerminalRestore();
    SdlGamepadStop();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(code);
}

// BkExit has ended the process: nothing comes here.
void BkHalt() { std::abort(); }

void BkEvent(const std::string&) {}

int BkFileFault(FileOp, const std::string&) { return 0; }
int BkFileSaved(FileOp, const std::string&) { return 0; }

void BkConsoleWrite(const std::string& cp852) { TerminalWrite(cp852); }
void BkConsoleColor(int attr) { TerminalColor(attr); }
void BkConsoleClear() { TerminalClear(); }

void BkMemory(int64_t& available, int64_t& largestBlock) {
    // The host's free memory takes some ten files to read (meminfo and each level of the
    // cgroup), 40 to 150 us, and every run-log step asks twice: a main-menu pass, three steps
    // between a key and its frame, read them six times. One reading answers every question
    // asked within a millisecond after it. The figure is the whole host's, a snapshot either
    // way: what it moves by in a millisecond is other programs' doing, not this one's.
    constexpr uint64_t kReadingLastsUs = 1000;
    if (!memoryRead || BkNowUs() - memoryReadAtUs >= kReadingLastsUs) {
        HostMemory(memoryAvailable, memoryLargest);
        memoryReadAtUs = BkNowUs();
        memoryRead = true;
    }
    available = memoryAvailable;
    largestBlock = memoryLargest;
}
