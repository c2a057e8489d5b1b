// Presenting one frame on the real PC's window: the page with its cursor composed, turned into
// colours through the palette, uploaded and presented. Needs a display (the bench script runs Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/font_registration.h"
#include "app/globals.h"
#include "platform/backend.h"
#include "platform/bgi_images.h"
#include "platform/graph.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/machine/pacing.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/main_menu_screen.h"

// Last: X's names (Button1, ...) would clash with the program's.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// The window that the last InitGraph opened: each benchmark's has the highest number.
SDL_Window* NewestWindow() {
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* found = SDL_GetWindowFromID(id)) w = found;
    return w;
}

bool OpenMenuScreen() {
    noLog = true;
    RegisterDriversAndFonts();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk || !SdlWindowOpen()) return false;
    int buttons = 0;
    MouseReset(buttons);
    MouseShow(true);
    hiScoreText.assign(1, '0');
    DrawMainMenuScreen(1, 0, 0);
    DrawMainMenuWaitingTurn(1);
    return true;
}

// The window made 1024 x 768 (the picture of a 1366 x 768 laptop's full screen): a scale of 1.6.
bool ResizeBetweenWholeScales() {
    SDL_Window* w = NewestWindow();
    if (!w) return false;
    SDL_SetWindowSize(w, 1024, 768);
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(w, &pw, &ph);
        if (pw == 1024 && ph == 768) return true;
        SDL_Delay(10);
    }
    return false;
}

// The window's X connection, for an empty round trip timed beside each present (SDL's present
// ends with one); none under another video driver.
Display* XConnection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* w = NewestWindow();
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double MicrosecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Times each present (compose, colour the changed rows, send them) on its own, with
// change() run untimed before each, and reports the median and the tail. Right after each, an
// empty round trip to the X server is timed too: the floor that SDL's present ends with, and
// what is left of the present beyond it is the program's own part (with the server's copy).
template <typename F>
void TimedPresents(benchmark::State& state, F change) {
    std::vector<double> us, trip, own;
    Display* x = XConnection();
    for (auto _ : state) {
        change();
        auto t0 = std::chrono::steady_clock::now();
        PresentFrameNow();
        BkPresentFrame(kAnyRoom);
        us.push_back(MicrosecondsSince(t0));
        if (x) {
            auto t1 = std::chrono::steady_clock::now();
            XSync(x, False);
            trip.push_back(MicrosecondsSince(t1));
            own.push_back(us.back() - trip.back());
        }
        SDL_PumpEvents();
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
    if (!trip.empty()) {
        state.counters["round_trip_us"] = Median(trip);
        state.counters["own_us"] = Median(own);
    }
}

// The menu's screen in the window as it opens (a whole scale), or made 1024 x 768 between
// whole scales; false, with the benchmark skipped, without a window.
bool OpenWindow(benchmark::State& state, bool betweenScales) {
    if (OpenMenuScreen() && (!betweenScales || ResizeBetweenWholeScales())) return true;
    state.SkipWithError("no window (of 1024 x 768): run under a display");
    return false;
}

void PresentMovingPointer(benchmark::State& state, bool betweenScales) {
    if (!OpenWindow(state, betweenScales)) return;
    int x = 100;
    TimedPresents(state, [&] {
        // The pointer moves each frame, so that every frame differs from the one before.
        MouseSetPosition(x, 300);
        x = x == 100 ? 101 : 100;
    });
    CloseGraph();
}

// The worst case: every frame differs from the one before in nearly every pixel (the menu
// and its colours turned round, by turns).
void PresentWholePage(benchmark::State& state, bool betweenScales) {
    if (!OpenWindow(state, betweenScales)) return;
    static uint8_t pages[2][kPageHeight][kPageWidth];
    std::memcpy(pages[0], graphPage.pixels, sizeof pages[0]);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) pages[1][y][x] = static_cast<uint8_t>(15 - pages[0][y][x]);
    int which = 0;
    TimedPresents(state, [&] {
        which ^= 1;
        std::memcpy(graphPage.pixels, pages[which], sizeof pages[which]);
        StampRect(0, 0, kPageWidth - 1, kPageHeight - 1);  // as every drawing call stamps what it changes
    });
    CloseGraph();
}

void BM_PresentFrame(benchmark::State& state) { PresentMovingPointer(state, false); }
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);
void BM_PresentWholePage(benchmark::State& state) { PresentWholePage(state, false); }
BENCHMARK(BM_PresentWholePage)->Unit(benchmark::kMicrosecond);
// The same two at a scale between whole ones, where each changed pixel is resampled.
void BM_PresentFrameBetweenScales(benchmark::State& state) { PresentMovingPointer(state, true); }
BENCHMARK(BM_PresentFrameBetweenScales)->Unit(benchmark::kMicrosecond);
void BM_PresentWholePageBetweenScales(benchmark::State& state) { PresentWholePage(state, true); }
BENCHMARK(BM_PresentWholePageBetweenScales)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
