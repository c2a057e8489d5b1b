// The pointer between the real PC's window and the page: the page pixel under it, and the desktop's pointer moved with the program's.
#include <cmath>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_screen_state.h"

void SdlWindowToPage(int wx, int wy, int& px, int& py) {
    if (!sdlWindow) {
        px = py = 0;
        return;
    }
    // The window pixel under the pointer shows mostly one area pixel: that one is pointed at.
    double k = OutputPerWindow();
    AreaPlacement p = Place();
    px = SourcePixelAt(static_cast<int>(std::floor(wx * k)) - p.x, kAreaW, p.w);
    py = SourcePixelAt(static_cast<int>(std::floor(wy * k)) - p.y, kAreaH, p.h);
}

void BkMouseWarp(int x, int y) {
    if (!sdlWindow) return;
    // The desktop's pointer is the user's: it moves with the program's cursor only while it is
    // over the window, where the two are one. Outside, it stays where the user left it, and the
    // program's cursor goes to it when it comes in.
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdlWindow, &wx, &wy);
    SDL_GetWindowSize(sdlWindow, &ww, &wh);
    if (gx < wx || gy < wy || gx >= wx + ww || gy >= wy + wh) return;
    double k = OutputPerWindow();
    AreaPlacement p = Place();
    SDL_WarpMouseInWindow(sdlWindow, static_cast<int>((p.x + OutputPixelOf(x, kAreaW, p.w) + 0.5) / k),
                          static_cast<int>((p.y + OutputPixelOf(y, kAreaH, p.h) + 0.5) / k));
}
