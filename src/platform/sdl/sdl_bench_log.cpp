// The benchmark build's log of input events, frames and tones; the shipped kvelin is built without it.
//
// kvelin-bench writes it to the file that KVELIN_BENCH_LOG names, one line per note, times
// in microseconds of the program's clock:
//   clock REALTIME_US NOW_US       once, to place the program's clock on the wall clock
//   input KIND EVENT_US NOW_US     KIND key or button; EVENT_US from the event's own time stamp
//   frame NOW_US LIT               a frame handed over, LIT of its pixels not black
//   present START_US END_US        a frame uploaded and presented
//   tone HZ AT_US                  the speaker changed (0 Hz: silent)
//   heard AT_US                    the first sound after silence went to the device, to be
//                                  heard at AT_US (a buffer after its callback, plus its place in it)
#include "platform/sdl/sdl_backend.h"

#ifdef KVELIN_LATENCY_LOG

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace {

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

void SdlBenchInput(const SDL_Event& e) {
    std::FILE* f = Log();
    if (!f) return;
    const char* kind = e.type == SDL_KEYDOWN ? "key" : e.type == SDL_MOUSEBUTTONDOWN ? "button" : nullptr;
    if (!kind) return;
    // The event's stamp is in whole milliseconds of SDL's clock; its age places it on ours.
    uint64_t now = BkNowUs();
    uint64_t age = static_cast<uint64_t>(SDL_GetTicks() - e.common.timestamp) * 1000;
    std::fprintf(f, "input %s %llu %llu\n", kind, static_cast<unsigned long long>(now > age ? now - age : 0),
                 static_cast<unsigned long long>(now));
    std::fflush(f);
}

void SdlBenchFrame(uint64_t atUs, int lit) {
    if (std::FILE* f = Log()) std::fprintf(f, "frame %llu %d\n", static_cast<unsigned long long>(atUs), lit);
}

void SdlBenchPresent(uint64_t startUs, uint64_t endUs) {
    if (std::FILE* f = Log()) {
        std::fprintf(f, "present %llu %llu\n", static_cast<unsigned long long>(startUs),
                     static_cast<unsigned long long>(endUs));
        std::fflush(f);
    }
}

void SdlBenchTone(double hz, uint64_t atUs) {
    if (std::FILE* f = Log()) std::fprintf(f, "tone %.6f %llu\n", hz, static_cast<unsigned long long>(atUs));
}

void SdlBenchHeard(uint64_t atUs) {
    if (std::FILE* f = Log()) {
        std::fprintf(f, "heard %llu\n", static_cast<unsigned long long>(atUs));
        std::fflush(f);
    }
}

#endif
