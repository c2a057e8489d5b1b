// The benchmark build's log of input events, frames and tones; the shipped kvelin is built without it.
//
// kvelin-bench writes it to the file that KVELIN_BENCH_LOG names, one line per note, times
// in microseconds of the program's clock:
//   clock REALTIME_US NOW_US       once, to place the program's clock on the wall clock
//   input KIND EVENT_US NOW_US     KIND key or button; EVENT_US when SDL queued the event (the
//                                  moment of its own time stamp, which counts whole milliseconds)
//   frame NOW_US LIT               a frame handed over, LIT of its pixels not black (counted up
//                                  to 100001, and -1 once a frame has had more than 100000)
//   present START_US END_US PIXELS CHANGED
//                                  a frame uploaded and presented, PIXELS of the window sent for
//                                  CHANGED pixels of the area that changed since the last one
//   tone HZ AT_US                  the speaker changed (0 Hz: silent)
//   heard AT_US                    the first sound after silence went to the device, to be
//                                  heard at AT_US (a buffer after its callback, plus its place in it)
//   step NAME NOW_US               a step of the start-up or of the window's opening has ended
#include "platform/sdl/sdl_backend.h"

#ifdef KVELIN_LATENCY_LOG

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/backend.h"

namespace {

// When SDL queued each key and button press not taken in yet, oldest first: its watch is
// called as it queues one.
std::mutex queuedLock;
std::deque<uint64_t> queuedUs;

bool Counted(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN; }

int NoteQueued(void*, SDL_Event* e) {
    if (Counted(*e)) {
        std::lock_guard<std::mutex> hold(queuedLock);
        queuedUs.push_back(BkNowUs());
    }
    return 1;
}

std::FILE* Log() {
    static std::FILE* log = [] {
        const char* path = std::getenv("KVELIN_BENCH_LOG");
        std::FILE* f = path && *path ? std::fopen(path, "w") : nullptr;
        if (f) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            uint64_t now = BkNowUs();
            std::fprintf(f, "clock %llu %llu\n",
                         static_cast<unsigned long long>(ts.tv_sec) * 1000000ull + ts.tv_nsec / 1000,
                         static_cast<unsigned long long>(now));
        }
        return f;
    }();
    return log;
}

}  // namespace

void SdlBenchWatchEvents() {
    if (Log()) SDL_AddEventWatch(NoteQueued, nullptr);
}

void SdlBenchInput(const SDL_Event& e) {
    std::FILE* f = Log();
    if (!f || !Counted(e)) return;
    uint64_t now = BkNowUs();
    uint64_t queued = 0;
    {
        std::lock_guard<std::mutex> hold(queuedLock);
        if (!queuedUs.empty()) queued = queuedUs.front(), queuedUs.pop_front();
    }
    // Without the watch, the event's stamp: whole milliseconds of SDL's clock, its age placing it on ours.
    if (queued == 0) {
        uint64_t age = static_cast<uint64_t>(SDL_GetTicks() - e.common.timestamp) * 1000;
        queued = now > age ? now - age : 0;
    }
    std::fprintf(f, "input %s %llu %llu\n", e.type == SDL_KEYDOWN ? "key" : "button",
                 static_cast<unsigned long long>(queued), static_cast<unsigned long long>(now));
    std::fflush(f);
}

void SdlBenchFrame(uint64_t atUs, int lit) {
    if (std::FILE* f = Log()) std::fprintf(f, "frame %llu %d\n", static_cast<unsigned long long>(atUs), lit);
}

void SdlBenchPresent(uint64_t startUs, uint64_t endUs, int pixels, int changed) {
    if (std::FILE* f = Log()) {
        std::fprintf(f, "present %llu %llu %d %d\n", static_cast<unsigned long long>(startUs),
                     static_cast<unsigned long long>(endUs), pixels, changed);
        std::fflush(f);
    }
}

void SdlBenchTone(double hz, uint64_t atUs) {
    if (std::FILE* f = Log()) std::fprintf(f, "tone %.6f %llu\n", hz, static_cast<unsigned long long>(atUs));
}

void SdlBenchStep(const char* name) {
    if (std::FILE* f = Log()) std::fprintf(f, "step %s %llu\n", name, static_cast<unsigned long long>(BkNowUs()));
}

void SdlBenchHeard(uint64_t atUs) {
    if (std::FILE* f = Log()) {
        std::fprintf(f, "heard %llu\n", static_cast<unsigned long long>(atUs));
        std::fflush(f);
    }
}

#endif
