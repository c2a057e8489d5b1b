// The size that the window system really gave the window, which SDL takes on trust after asking
// for full screen, and whether a window manager is there to grant it at all.
#include <SDL2/SDL_syswm.h>
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

#include "platform/sdl/sdl_backend.h"

bool SdlRealWindowSize(SDL_Window* window, int& w, int& h) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    w = attributes.width;
    h = attributes.height;
    return true;
#else
    (void)window, (void)w, (void)h;
    return false;
#endif
}

bool SdlWindowManagerAbsent(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Every window manager takes the root window's requests over (only one client can), so a
    // root whose requests nobody redirects has none to grant full screen.
    Display* display = info.info.x11.display;
    XWindowAttributes root;
    return XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
           (root.all_event_masks & SubstructureRedirectMask) == 0;
#else
    (void)window;
    return false;
#endif
}
