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
#include "platform/graph/graph_state.h"
#include "platform/machine/machine.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/main_menu_screen.h"

namespace {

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
    // Each benchmark's InitGraph opens a window of its own: the one there now has the highest number.
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* found = SDL_GetWindowFromID(id)) w = found;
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

// Times each present (compose, colour the changed rows, send them) on its own, with
// change() run untimed before each, and reports the median and the tail.
template <typename F>
void TimedPresents(benchmark::State& state, F change) {
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    std::vector<double> us;
    for (auto _ : state) {
        change();
        auto t0 = std::chrono::steady_clock::now();
        int height = ComposeFrame(pixels, palette, true);
        BkShowFrame(pixels.data(), 640, height, palette);
        SdlPresentPending(0, true);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        SDL_PumpEvents();
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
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
