// A display that goes away under the program (the X server ended, a remote session cut) ends
// the run in order: the open files written out, one line on stderr, exit code 1. A request the
// window system refuses ends nothing.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dosfiles.h"
#include "platform/host/terminal.h"
#include "platform/sdl/sdl_backend.h"
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>

namespace {

// Xlib calls this once the connection is broken, from inside whatever X call noticed it, and
// ends the process itself if it returns. The window system cannot be asked for anything more:
// SDL_Quit would talk to the dead display again, so the run ends here, without it.
int OnDisplayLost(Display* display) {
    // The screen watch's own connection: the watch ends; the program's own connection, gone too
    // where the server is, says so itself.
    if (SdlIsScreenWatch(display)) {
        for (;;) pause();
    }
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

// A request that failed (a wake-up sent to a window that the quit has just destroyed) is the
// window system's note of a race, not a fault of the run: Xlib's own handler would end the
// program there with exit code 1, so it is passed over.
int OnRequestFailed(Display*, XErrorEvent*) { return 0; }

}  // namespace
#endif

void SdlPassOverRefusedRequests() {
#ifdef SDL_VIDEO_DRIVER_X11
    // Set before SDL connects: SDL's quit puts back the handler it found at its start, and only
    // then closes its second connection (the one that carries wake-ups), where the refusal of a
    // wake-up to the destroyed window comes back. Xlib's handler would end the run there with 1.
    // Setting it costs nothing where the driver turns out to be another.
    XSetErrorHandler(OnRequestFailed);
#endif
}

void SdlWatchDisplay() {
#ifdef SDL_VIDEO_DRIVER_X11
    // SDL's X library is the process's: its handler for a lost connection is ours to set.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(OnDisplayLost);
        XSetErrorHandler(OnRequestFailed);
    }
#endif
}
