// The real PC's window: opened at InitGraph at the largest whole scale that fits, closed at CloseGraph, kept within the largest screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_screen_state.h"

namespace {

bool screenUp = false;  // from InitGraph to CloseGraph

void CloseWindow() {
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    sdlWindow = nullptr;
    windowReady = false;
    shownHeight = 0;
    shownIndices.clear();
    takeWhole = true;
    framePending = false;
    repaintAll = true;
    pageStampKnown = false;
}

// The window with the decorations that the window manager gave it must fit the screen's usable
// area, title bar included: the largest whole scale that does, the frame centred in the area.
void FitUsableArea(int scale) {
    SDL_Rect usable;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(sdlWindow), &usable) != 0) return;
    // A window manager frames the window as it maps it, which the window's creation waited
    // for; its note of the frame's size is among the events that came meanwhile.
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(sdlWindow, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int fits = scale;
    while (fits > 1 && (kAreaW * fits + left + right > usable.w || kAreaH * fits + top + bottom > usable.h)) --fits;
    if (fits != scale) SDL_SetWindowSize(sdlWindow, kAreaW * fits, kAreaH * fits);
    const int x = usable.x + std::max(0, (usable.w - kAreaW * fits - left - right) / 2) + left;
    const int y = usable.y + std::max(0, (usable.h - kAreaH * fits - top - bottom) / 2) + top;
    SDL_SetWindowPosition(sdlWindow, x, y);
}

// The largest screen's size: a window that is larger shows nothing more, and its picture
// buffer (the window's own surface, as large as the window) would follow its area without end.
int changedScreenW = 0, changedScreenH = 0;  // the screen's size since a change that SDL did not follow

bool LargestScreen(int& w, int& h) {
    w = changedScreenW;
    h = changedScreenH;
    if (w > 0 && h > 0) return true;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        w = std::max(w, bounds.w);
        h = std::max(h, bounds.h);
    }
    return w > 0 && h > 0;
}

void CapWindowSize() {
    int mostW = 0, mostH = 0, w = 0, h = 0;
    if (!sdlWindow || !LargestScreen(mostW, mostH)) return;
    SDL_SetWindowMaximumSize(sdlWindow, mostW, mostH);
    // A client that resizes the window past its hints (there is no window manager to hold them).
    SDL_GetWindowSize(sdlWindow, &w, &h);
    if (w > mostW || h > mostH) SDL_SetWindowSize(sdlWindow, std::min(w, mostW), std::min(h, mostH));
}

}  // namespace

void BkVideoOpen() {
    // The program has been told there is a screen: it is up until CloseGraph, though the window
    // may fail to open.
    screenUp = true;
    SdlStartDevices();
    if (sdlWindow || videoState <= 0) return;
    SDL_BENCH_STEP("open");
    const char* scaling = SDL_getenv("KVELIN_SCALE");
    wholeScalesOnly = scaling && std::string(scaling) == "whole";
    static bool told = false;  // a value not known is said once, not at every InitGraph
    if (scaling && *scaling && !wholeScalesOnly && !told) {
        std::fprintf(stderr, "kvelin: KVELIN_SCALE=%s is not known (whole, or unset); the picture fills the window\n", scaling);
        told = true;
    }
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min(usable.w / kAreaW, usable.h / kAreaH));
    // The frame and title bar, known once the window is there, may take the next smaller scale.
    // The surface is the window system's own memory (shared with the X server where it can
    // be), not a texture of a graphics driver in disguise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlWindow = SDL_CreateWindow("Kvelinada", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kAreaW * scale,
                              kAreaH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The window's own surface, painted by hand: no renderer, so no graphics driver is
    // loaded, and only the part of a frame that changed is scaled and sent.
    SDL_BENCH_STEP("window");
    if (sdlWindow) {
        SDL_SetWindowMinimumSize(sdlWindow, kAreaW / 2, kAreaH / 2);
        SdlSetWindowIcon(sdlWindow);
        SDL_BENCH_STEP("icon");
        FitUsableArea(scale);
        CapWindowSize();
        SDL_BENCH_STEP("fitted");
        windowReady = SDL_GetWindowSurface(sdlWindow) != nullptr;
        SDL_BENCH_STEP("surface");
    }
    if (!windowReady) {
        // The program has already been told there is a screen; it carries on without one.
        std::fprintf(stderr, "kvelin: cannot open the window: %s\n", SDL_GetError());
        CloseWindow();
        return;
    }
    // The desktop's pointer shows until a frame carries the program's own cursor.
    SDL_ShowCursor(SDL_ENABLE);
    hostPointerShown = hostPointerWanted = true;
    SDL_StartTextInput();
    // A black page goes through the whole path once now: the first present touches every page
    // of the window's surface, in this process and in the X server, and costs some ten times
    // what later ones do; it would otherwise stretch the first tone that has a frame waiting.
    shownIndices.assign(static_cast<size_t>(kAreaW) * kAreaH, 0);
    std::fill(shownColours, shownColours + 16, 0xFF000000u);
    shownHeight = kAreaH;
    repaintAll = true;
    UploadAndPresent();
    takeWhole = true;
    SDL_BENCH_STEP("black");
}

void BkVideoClose() {
    screenUp = false;
    CloseWindow();
    SDL_ShowCursor(SDL_ENABLE);
    hostPointerShown = hostPointerWanted = true;
}

bool SdlWindowOpen() { return sdlWindow != nullptr; }

bool BkScreenUp() { return screenUp; }

void SdlWindowResized() {
    CapWindowSize();
    SdlRepresent();
}

void SdlScreenResized(int w, int h) {
    changedScreenW = w;
    changedScreenH = h;
    if (!sdlWindow || (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    // The largest whole scale whose window, frame and title bar included, fits the new screen,
    // centred on it, when the window as it is no longer fits.
    int top = 0, left = 0, bottom = 0, right = 0, ww = 0, wh = 0;
    if (SDL_GetWindowBordersSize(sdlWindow, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    SDL_GetWindowSize(sdlWindow, &ww, &wh);
    SDL_SetWindowMaximumSize(sdlWindow, w, h);
    if (ww + left + right <= w && wh + top + bottom <= h) return;
    int fits = std::max(1, std::min(ww / kAreaW, wh / kAreaH));
    while (fits > 1 && (kAreaW * fits + left + right > w || kAreaH * fits + top + bottom > h)) --fits;
    SDL_SetWindowSize(sdlWindow, std::min(kAreaW * fits, w), std::min(kAreaH * fits, h));
    SDL_SetWindowPosition(sdlWindow, std::max(0, (w - kAreaW * fits - left - right) / 2) + left,
                          std::max(0, (h - kAreaH * fits - top - bottom) / 2) + top);
    SdlRepresent();
}
