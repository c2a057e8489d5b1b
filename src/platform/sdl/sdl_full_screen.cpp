// Alt+Enter on the real PC: full screen on the desktop's own mode and back, awaited without holding the program up.
#include <cstdio>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_screen_state.h"

namespace {

// SDL takes full screen as granted the moment it asks: it sizes the window's surface to the
// screen at once. Without a window manager, or with one that refuses, the window itself stays
// as it was, and the picture would be painted for a size that it does not have. The grant is
// awaited on a clock of its own, so that the program's loop never stops for it.
struct FullScreenRequest {
    bool pending = false;
    uint64_t sinceUs = 0;
    int screenW = 0, screenH = 0;  // what a granted request gives the window
    int windowW = 0, windowH = 0;  // the window to go back to when it is not granted
};
FullScreenRequest fullScreen;
Uint32 fullScreenLookEvent = 0;  // SDL's user event number for "look at the request again"
SDL_TimerID fullScreenTimer = 0;
bool refusalTold = false;

constexpr uint64_t kLongestGrantWaitUs = 400000;
constexpr Uint32 kGrantLookMs = 10;

// Runs on SDL's timer thread: it only wakes the main loop, which looks at the window itself.
Uint32 WakeForGrantLook(Uint32 interval, void*) {
    SDL_Event e{};
    e.type = fullScreenLookEvent;
    SDL_PushEvent(&e);
    return interval;
}

void EndFullScreenRequest() {
    fullScreen.pending = false;
    if (fullScreenTimer) SDL_RemoveTimer(fullScreenTimer);
    fullScreenTimer = 0;
}

// One line for the run, however often the player asks again: where nothing grants full
// screen, every press is the same refusal.
void TellRefusal() {
    if (refusalTold) return;
    refusalTold = true;
    std::fprintf(stderr, "kvelin: full screen was not granted; the window stays\n");
}

void FullScreenRefused() {
    EndFullScreenRequest();
    TellRefusal();
    SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowSize(sdlWindow, fullScreen.windowW, fullScreen.windowH);
    SdlRepresent();
}

// Granted once the window system gives the window the screen's size; refused when it has
// not within the longest wait.
void LookAtFullScreenRequest() {
    if (!fullScreen.pending || !sdlWindow) return;
    int w = 0, h = 0;
    if (!SdlRealWindowSize(sdlWindow, w, h) || (w == fullScreen.screenW && h == fullScreen.screenH)) {
        EndFullScreenRequest();
        SdlRepresent();
        return;
    }
    if (BkNowUs() - fullScreen.sinceUs >= kLongestGrantWaitUs) FullScreenRefused();
}

}  // namespace

bool SdlFullScreenEvent(const SDL_Event& e) {
    if (fullScreenLookEvent == 0 || e.type != fullScreenLookEvent) return false;
    LookAtFullScreenRequest();
    return true;
}

void SdlToggleFullScreen() {
    if (!sdlWindow) return;
    // A request under way is answered first: presses meanwhile ask for nothing more.
    if (fullScreen.pending) {
        LookAtFullScreenRequest();
        return;
    }
    // The desktop's own mode: no mode switch, the page scaled by whole factors between black bars.
    if (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        if (SDL_SetWindowFullscreen(sdlWindow, 0) != 0)
            std::fprintf(stderr, "kvelin: cannot leave full screen: %s\n", SDL_GetError());
        SdlRepresent();
        return;
    }
    // A bare X server has nobody to grant the request: it is refused without asking, since
    // the library's own ask and undo would hold the window for a fifth of a second each time.
    if (SdlWindowManagerAbsent(sdlWindow)) {
        TellRefusal();
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdlWindow), &screen) != 0) return;
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "kvelin: cannot switch full screen: %s\n", SDL_GetError());
        SdlRepresent();
        return;
    }
    fullScreen = FullScreenRequest{true, BkNowUs(), screen.w, screen.h, w, h};
    if (fullScreenLookEvent == 0) fullScreenLookEvent = SDL_RegisterEvents(1);
    if (fullScreenLookEvent == static_cast<Uint32>(-1)) fullScreenLookEvent = 0;
    if (fullScreenLookEvent != 0) fullScreenTimer = SDL_AddTimer(kGrantLookMs, WakeForGrantLook, nullptr);
    LookAtFullScreenRequest();
    // With no clock to look again, the request is taken as SDL takes it.
    if (fullScreen.pending && fullScreenTimer == 0) EndFullScreenRequest();
    SdlRepresent();
}
