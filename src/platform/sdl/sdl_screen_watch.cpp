// The screen's size as the window system changes it (a smaller mode, a rotated screen), which SDL
// does not follow: a thread of its own on a connection of its own sleeps until the screen changes
// and wakes the main loop, which fits the window into the new size.
#include <atomic>
#include <thread>

#include "platform/sdl/sdl_backend.h"
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>
#endif

namespace {

Uint32 screenChangedEvent = 0;    // SDL's user event number for "the screen's size changed"
std::atomic<int> screenW{0}, screenH{0};
#ifdef SDL_VIDEO_DRIVER_X11
std::atomic<Display*> watchDisplay{nullptr};

void Watch(Display* d, int eventBase) {
    XRRSelectInput(d, DefaultRootWindow(d), RRScreenChangeNotifyMask);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != eventBase + RRScreenChangeNotify) continue;
        XRRUpdateConfiguration(&e);
        const auto* change = reinterpret_cast<XRRScreenChangeNotifyEvent*>(&e);
        const bool turned = change->rotation & (RR_Rotate_90 | RR_Rotate_270);
        screenW = turned ? change->height : change->width;
        screenH = turned ? change->width : change->height;
        SDL_Event wake{};
        wake.type = screenChangedEvent;
        SDL_PushEvent(&wake);
    }
}
#endif

}  // namespace

void SdlWatchScreenSize() {
#ifdef SDL_VIDEO_DRIVER_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0 || watchDisplay) return;
    screenChangedEvent = SDL_RegisterEvents(1);
    if (screenChangedEvent == static_cast<Uint32>(-1)) {
        screenChangedEvent = 0;
        return;
    }
    Display* d = XOpenDisplay(nullptr);
    int eventBase = 0, errorBase = 0;
    if (!d) return;
    if (!XRRQueryExtension(d, &eventBase, &errorBase)) {
        XCloseDisplay(d);
        return;
    }
    watchDisplay = d;
    std::thread(Watch, d, eventBase).detach();
#endif
}

bool SdlScreenSizeEvent(const SDL_Event& e, int& w, int& h) {
    if (screenChangedEvent == 0 || e.type != screenChangedEvent) return false;
    w = screenW;
    h = screenH;
    return w > 0 && h > 0;
}

bool SdlIsScreenWatch(void* display) {
#ifdef SDL_VIDEO_DRIVER_X11
    return display != nullptr && display == watchDisplay.load();
#else
    (void)display;
    return false;
#endif
}
