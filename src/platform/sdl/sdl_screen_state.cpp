// The window's state that its files share, and where the picture lies in the window.
#include "platform/sdl/sdl_screen_state.h"

// Holds the window's shared state and works out the picture's place from the window's size in
// pixels, keeping the column and row samples in step with it.
int videoState = 0;
SDL_Window* sdlWindow = nullptr;
bool windowReady = false;
int shownHeight = 0;
std::vector<uint8_t> shownIndices;
uint32_t shownColours[16] = {};
bool takeWhole = true;
bool framePending = false;
uint64_t pendingSinceUs = 0;
bool pageStampKnown = false;
int pixelsChanged = 0;
bool repaintAll = true;
bool hostPointerWanted = true;
bool hostPointerShown = true;
bool wholeScalesOnly = false;
AxisSamples columnSamples, rowSamples;

namespace {

// With no window, the area's own size stands in.
void OutputSize(int& ow, int& oh) {
    ow = kAreaW, oh = kAreaH;
    if (sdlWindow) SDL_GetWindowSizeInPixels(sdlWindow, &ow, &oh);
}

}  // namespace

AreaPlacement Place() {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    AreaPlacement p = PlaceArea(ow, oh, wholeScalesOnly);
    // Sampling depends only on the picture's size, so a mere shift rebuilds nothing; the initial
    // target of 0 makes the first real size build it.
    if (columnSamples.target != p.w) columnSamples = SampleAxis(kAreaW, p.w);
    if (rowSamples.target != p.h) rowSamples = SampleAxis(kAreaH, p.h);
    return p;
}

double OutputPerWindow() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(sdlWindow, &ww, &wh);
    OutputSize(ow, oh);
    // Taken from widths alone: 2560 pixels over 1280 coordinates give 2.0, and a zero width gives
    // 1.0 instead of a division by zero.
    return ww > 0 ? double(ow) / ww : 1.0;
}
