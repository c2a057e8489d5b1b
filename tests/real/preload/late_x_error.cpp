// Preloaded into kvelin by the quit scenario: every X connection that the program closes gets,
// just before, a request that the server refuses (an event sent to a window that is gone), as a
// wake-up sent to the window that the quit has just destroyed does. Never part of the shipped program.
#include <X11/Xlib.h>
#include <dlfcn.h>

extern "C" int XCloseDisplay(Display* display) {
    using Close = int (*)(Display*);
    static Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XCloseDisplay"));
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = gone;
    e.xclient.format = 8;
    XSendEvent(display, gone, False, NoEventMask, &e);
    return realClose(display);
}
