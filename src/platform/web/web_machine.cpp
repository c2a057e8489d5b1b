// The web page's machine: the clock, waits that give the browser its turn, the end of a run, memory.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/web/web_backend.h"

namespace {

const double clockOriginMs = emscripten_get_now();
// A loop that polls the keyboard without ever waiting would hold the browser's only thread;
// after this long without a turn of its own the browser gets one anyway.
constexpr double kLongestBrowserHoldMs = 50;
double lastTurnMs = clockOriginMs;
// While the page is being closed the program runs on without giving the browser a turn (it
// will get none): its waits end at once and its clock jumps over them, as the simulated PC's
// does, so that the break runs its course before the page goes.
double skippedMs = 0;
// The run has ended: the page takes in nothing more for it (its screen still blinks on).
bool runEnded = false;

EM_JS(int, kv_leaving, (), { return Module.kv.leaving ? 1 : 0; });

double NowMs() { return emscripten_get_now() + skippedMs; }

// The program sleeps until the deadline (performance.now() milliseconds): the page's code
// runs meanwhile. An idle sleep ends early when input comes; a timed one ends on time.
EM_JS(void, kv_sleep, (double deadlineMs, int idle), {
    return Asyncify.handleSleep(function(wakeUp) { Module.kv.sleep(deadlineMs, idle != 0, wakeUp); });
});

// The browser's turn for a loop that polls without waiting: its tasks run, then the program.
EM_JS(void, kv_turn, (), {
    return Asyncify.handleSleep(function(wakeUp) { Module.kv.turn(wakeUp); });
});

// The run is over: the page says so and offers a new one.
EM_JS(void, kv_ended, (int code), { Module.kv.ended(code); });

// A sleep that never ends: the run's instance stays as it stopped.
EM_JS(void, kv_halt, (), {
    return Asyncify.handleSleep(function(wakeUp) {});
});

// The speaker falls silent now, whatever the program left on (no switch of the program's).
EM_JS(void, kv_silence, (), { Module.kv.silence(); });

EM_JS(void, kv_long_pause, (double untilUs), { Module.kv.longPause(untilUs); });

EM_JS(void, kv_attach, (double originMs), { Module.kv.attach(FS, originMs); });

// The suspend handler has run: what the page waits on (an export) may read the files now.
EM_JS(void, kv_suspended, (), { Module.kv.suspended(); });

// Takes in the page's events. A page gone out of sight has the program save what a break would
// and the directory go to storage, in a wait for the user only: a timed wait (a tone's, a
// frame's) must not stretch by the storage's answer, and the next wait for the user comes soon.
bool TakeEvents(bool idle) {
    if (runEnded) return false;
    bool input = WebTakeEvents();
    if (idle && WebTakeSuspend()) {
        RunSuspendHandler();
        kv_suspended();
        WebStorageSave();
    }
    return input;
}

void Sleep(double deadlineMs, bool idle) {
    if (kv_leaving()) {
        double now = NowMs();
        if (deadlineMs > now) skippedMs += deadlineMs - now;
        return;
    }
    kv_sleep(deadlineMs, idle ? 1 : 0);
    lastTurnMs = NowMs();
}

}  // namespace

uint64_t BkNowUs() {
    return SteadyClockUs(static_cast<int64_t>((NowMs() - clockOriginMs) * 1000.0));
}

void BkPollInput() {
    TakeEvents(false);
    if (NowMs() - lastTurnMs >= kLongestBrowserHoldMs && !kv_leaving()) {
        kv_turn();
        lastTurnMs = NowMs();
        TakeEvents(false);
    }
}

// The start-up's pauses have room for warming up the browser's sound, which the first key's
// audio graph would otherwise wait for.
void BkLongPause(uint64_t untilUs) { kv_long_pause(double(untilUs)); }

void BkWait(uint64_t untilUs) {
    TakeEvents(false);
    if (BkNowUs() >= untilUs) return;
    Sleep(clockOriginMs + double(untilUs) / 1000.0, false);
    TakeEvents(false);
}

void BkWaitForUser(uint64_t, uint64_t latestUs) {
    // Input, a break or the page's own request ends it, and the page sleeps as the window does.
    if (TakeEvents(true)) return;
    if (BkNowUs() >= latestUs) return;
    Sleep(clockOriginMs + double(latestUs) / 1000.0, true);
    TakeEvents(true);
}

void BkExit(int code) {
    // What the program left on the speaker stops with it; the last picture stays.
    kv_silence();
    // Halt has written out every open file: it all goes to storage before the page says the
    // run has ended, so that a restart finds it.
    WebStorageSave();
    runEnded = true;
    kv_ended(code);
}

// The run's instance stays as it stopped; the page lets this sleep lapse when it starts another.
void BkHalt() {
    for (;;) kv_halt();
}

// The canvas shows the text screen before and after graphics too, and after the run; a page
// being closed shows nothing more.
bool BkScreenUp() { return !kv_leaving(); }

void BkEvent(const std::string&) {}

int BkFileFault(FileOp, const std::string&) { return 0; }

void BkMemory(int64_t& available, int64_t& largestBlock) {
    // What the heap may still grow by: the page's memory has one ceiling and no fragments to speak of.
    auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    size_t ceiling = emscripten_get_heap_max();
    available = ceiling > top ? static_cast<int64_t>(ceiling - top) : 0;
    largestBlock = available;
}

// Runs once, when the module has started, before the program's entry.
void WebMachineStart() { kv_attach(clockOriginMs); }
