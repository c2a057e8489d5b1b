// The real PC's display: whether there is one the window can show on, connected to ahead of the window.
#include <string>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_screen_state.h"

namespace {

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
        SdlPassOverRefusedRequests();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_GetNumVideoDisplays() >= 1 && !InvisibleDriver()) {
                videoState = 1;
                SdlWatchDisplay();
                SdlWatchScreenSize();
            } else {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        }
    }
    if (videoState < 0) return false;
    driver = VGA;
    mode = VGAHi;
    return true;
}

void SdlVideoPrepare() {
    int driver = 0, mode = 0;
    if (!BkVideoDetect(driver, mode)) return;
    // The window system's empty pointer, which the window uses while the program draws its
    // own, is slow to make too: the pointer library looks through the cursor themes first.
    // Hiding the pointer makes it; it shows again at once, as no window is there yet.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowCursor(SDL_ENABLE);
    SdlPrepareWindowIcon();
    SDL_BENCH_STEP("display");
}

bool BkMousePresent() {
    // A mouse comes with the screen; SDL cannot tell whether one is plugged in.
    int driver = 0, mode = 0;
    return BkVideoDetect(driver, mode);
}
