// Presenting one frame on the real PC's window: the page with its cursor composed, turned into
// colours through the palette, uploaded and presented. Needs a display (the bench script runs Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/font_registration.h"
#include "app/globals.h"
#include "platform/backend.h"
#include "platform/bgi_images.h"
#include "platform/graph.h"
#include "platform/machine.h"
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
    hiScoreText = "0";
    DrawMainMenuScreen(1, 0, 0);
    DrawMainMenuWaitingTurn(1);
    return true;
}

void BM_PresentFrame(benchmark::State& state) {
    if (!OpenMenuScreen()) {
        state.SkipWithError("no window: run under a display");
        return;
    }
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    std::vector<double> us;
    int x = 100;
    for (auto _ : state) {
        // The pointer moves each frame, so that every frame differs from the one before.
        MouseSetPosition(x, 300);
        x = x == 100 ? 101 : 100;
        auto t0 = std::chrono::steady_clock::now();
        int height = ComposeFrame(pixels, palette, true);
        BkShowFrame(pixels.data(), 640, height, palette);
        SdlRepresent();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        SDL_PumpEvents();
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
    SDL_RendererInfo info{};
    if (SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1)); r && SDL_GetRendererInfo(r, &info) == 0)
        state.SetLabel(info.name);
    CloseGraph();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
