// The real PC's screen: one window from InitGraph to CloseGraph, the page scaled by whole factors with black bars.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kAreaW = 640;  // the screen area: the page, and the text screen centred in it
constexpr int kAreaH = 480;

int videoState = 0;  // 0 not tried yet, 1 usable, -1 none
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<uint32_t> shownPixels;  // the last frame as colours, for exposes and resizes
int shownHeight = 0;
bool framePending = false;          // a frame came that the window does not show yet
uint64_t pendingSinceUs = 0;        // when the oldest frame not yet shown came
// What putting a frame on the screen has been costing (it rises at once and falls slowly).
double presentCostUs = 2000;

// Where the 640 x 480 area lands in the renderer's output: the largest whole scale that
// fits, centred; a window smaller than the page gets a fractional scale instead.
struct Placement {
    double scale;
    int x, y;
};

Placement Place() {
    int ow = kAreaW, oh = kAreaH;
    if (renderer) SDL_GetRendererOutputSize(renderer, &ow, &oh);
    double fit = std::min(double(ow) / kAreaW, double(oh) / kAreaH);
    double scale = fit >= 1 ? static_cast<int>(fit) : fit;
    if (scale <= 0) scale = 1;
    return {scale, static_cast<int>((ow - kAreaW * scale) / 2), static_cast<int>((oh - kAreaH * scale) / 2)};
}

// Renderer output pixels per window coordinate (more than 1 on a high-density display).
double OutputPerWindow() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    return ww > 0 ? double(ow) / ww : 1.0;
}

void Present() {
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (shownHeight > 0) {
        Placement p = Place();
        SDL_Rect src{0, 0, kAreaW, shownHeight};
        int top = (kAreaH - shownHeight) / 2;  // the 400-line text screen sits between bars
        SDL_Rect dst{p.x, p.y + static_cast<int>(top * p.scale), static_cast<int>(kAreaW * p.scale),
                     static_cast<int>(shownHeight * p.scale)};
        SDL_RenderCopy(renderer, texture, &src, &dst);
    }
    SDL_RenderPresent(renderer);
}

void CloseWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    shownHeight = 0;
    framePending = false;
}

void UploadAndPresent() {
    uint64_t start = BkNowUs();
    SDL_Rect rect{0, 0, kAreaW, shownHeight};
    SDL_UpdateTexture(texture, &rect, shownPixels.data(), kAreaW * 4);
    Present();
    framePending = false;
#ifdef KVELIN_LATENCY_LOG
    SdlBenchPresent(start, BkNowUs());
#endif
    double cost = double(BkNowUs() - start);
    presentCostUs = std::max(cost, 0.9 * presentCostUs + 0.1 * cost);
}

// SDL falls back to drivers that show nothing when no display is there; only someone who
// asks for one by name (SDL_VIDEODRIVER) gets it.
bool InvisibleDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    if (!name) return true;
    std::string driver = name;
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || driver != asked;
}

}  // namespace

bool BkVideoDetect(int& driver, int& mode) {
    if (videoState == 0) {
        videoState = -1;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_GetNumVideoDisplays() >= 1 && !InvisibleDriver())
                videoState = 1;
            else
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    if (videoState < 0) return false;
    driver = VGA;
    mode = VGAHi;
    return true;
}

void BkVideoOpen() {
    if (window || videoState <= 0) return;
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min(usable.w / kAreaW, usable.h / kAreaH));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window = SDL_CreateWindow("Kvelinada", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kAreaW * scale,
                              kAreaH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) {
        SDL_SetWindowMinimumSize(window, kAreaW / 2, kAreaH / 2);
        // No vsync: the machine paces frames itself, and a blocking present would slow its clock-driven screens.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kAreaW, kAreaH);
    if (!texture) {
        // The program has already been told there is a screen; it carries on without one.
        std::fprintf(stderr, "kvelin: cannot open the window: %s\n", SDL_GetError());
        CloseWindow();
        return;
    }
    // The program draws its own mouse cursor into the picture.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // A black page goes through the whole path once now: the first upload and present cost
    // far more than later ones, and would otherwise stretch the first tone that has a frame waiting.
    shownPixels.assign(static_cast<size_t>(kAreaW) * kAreaH, 0xFF000000u);
    shownHeight = kAreaH;
    for (int i = 0; i < 2; ++i) UploadAndPresent();
}

void BkVideoClose() {
    CloseWindow();
    SDL_ShowCursor(SDL_ENABLE);
}

void BkShowFrame(const uint8_t* pixels, int width, int height, const uint32_t* palette) {
    if (!texture || width != kAreaW || height <= 0 || height > kAreaH) return;
    shownPixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < shownPixels.size(); ++i) shownPixels[i] = 0xFF000000u | palette[pixels[i] & 15];
#ifdef KVELIN_LATENCY_LOG
    {
        int lit = 0;
        for (uint32_t p : shownPixels) lit += (p & 0xFFFFFF) != 0;
        SdlBenchFrame(BkNowUs(), lit);
    }
#endif
    shownHeight = height;
    if (!framePending) pendingSinceUs = BkNowUs();
    framePending = true;
}

void SdlPresentPending(uint64_t budgetUs, bool idle) {
    // A frame goes out when the wait has room for it, so that a short Delay (and the tone
    // that it times) is not stretched by a slow display; a wait for the user always has room.
    // A display slower than the refresh still shows every few refreshes, but never in the
    // middle of a tone: that would stretch the tone by the whole cost of the present.
    constexpr uint64_t kLongestHoldUs = 50000;
    if (!framePending || !texture) return;
    bool heldTooLong = BkNowUs() - pendingSinceUs >= kLongestHoldUs && !SdlSpeakerSounding();
    if (idle || double(budgetUs) >= presentCostUs || heldTooLong) UploadAndPresent();
}

void SdlRepresent() {
    // The picture goes out again as a frame of its own at the next wait with room for it: an
    // expose or a resize in the middle of a tone must not stretch it by a present.
    if (!texture || shownHeight <= 0) {
        Present();
        return;
    }
    if (!framePending) pendingSinceUs = BkNowUs();
    framePending = true;
}

bool SdlWindowOpen() { return window != nullptr; }

void SdlToggleFullScreen() {
    if (!window) return;
    // The desktop's own mode: no mode switch, the page scaled by whole factors between black bars.
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "kvelin: cannot switch full screen: %s\n", SDL_GetError());
    SdlRepresent();
}

bool SdlShownPicture(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!texture || shownHeight <= 0) return false;
    // What is about to be shown counts as shown: the key came after the program drew it.
    if (framePending) UploadAndPresent();
    argb = shownPixels;
    width = kAreaW;
    height = shownHeight;
    return true;
}

void SdlWindowToPage(int wx, int wy, int& px, int& py) {
    if (!window) {
        px = py = 0;
        return;
    }
    double k = OutputPerWindow();
    Placement p = Place();
    px = std::clamp(static_cast<int>((wx * k - p.x) / p.scale), 0, kAreaW - 1);
    py = std::clamp(static_cast<int>((wy * k - p.y) / p.scale), 0, kAreaH - 1);
}

bool BkMousePresent() {
    // A mouse comes with the screen; SDL cannot tell whether one is plugged in.
    int driver = 0, mode = 0;
    return BkVideoDetect(driver, mode);
}

void BkMouseWarp(int x, int y) {
    if (!window) return;
    double k = OutputPerWindow();
    Placement p = Place();
    SDL_WarpMouseInWindow(window, static_cast<int>((p.x + (x + 0.5) * p.scale) / k),
                          static_cast<int>((p.y + (y + 0.5) * p.scale) / k));
}
