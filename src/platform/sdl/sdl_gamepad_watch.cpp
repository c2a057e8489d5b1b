// SDL's joysticks read on the watch's call, and never once the program has stopped them.
#include <mutex>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_gamepad_watch.h"

namespace {

std::mutex updateLock;
bool stopped = false;

}  // namespace

void PadWatchUpdateJoysticks() {
    std::lock_guard<std::mutex> hold(updateLock);
    if (stopped) return;
    SDL_LockJoysticks();
    SDL_JoystickUpdate();
    SDL_UnlockJoysticks();
}

void PadWatchStop() {
    std::lock_guard<std::mutex> hold(updateLock);
    stopped = true;
}
