// A display that goes away under the program (the X server ended, a remote session cut) ends
// the run in order: the open files written out, one line on stderr, exit code 1.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/dosfiles.h"
#include "platform/host/terminal.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Xlib's handler type, with its Display pointer left opaque: the X headers are not needed for one call.
using IOErrorHandler = int (*)(void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

// Xlib calls this once the connection is broken, from inside whatever X call noticed it, and
// ends the process itself if it returns. The window system cannot be asked for anything more:
// SDL_Quit would talk to the dead display again, so the run ends here, without it.
int OnDisplayLost(void*) {
    // The run log and a game record in progress go to the disk as a break would leave them.
    // No settings are saved: a save is never under way while the program waits for the display.
    FlushAllTextFiles();
    TerminalRestore();
    std::fflush(stdout);
    static const char kLine[] = "kvelin: the display is gone (the X server ended or the connection was cut)\n";
    ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)written;
    _exit(1);
}

}  // namespace

void SdlWatchDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // The X library that SDL has loaded for itself: the handler is the process's own setting there.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(OnDisplayLost);
}
