// The window's state that its files share: the window, the frame that it shows, where the picture lies in it.
// Only the window's own files in src/platform/sdl include this.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display/area_placement.h"
#include "platform/sdl/sdl_scaling.h"

extern int videoState;             // 0 not tried yet, 1 usable, -1 none
extern SDL_Window* sdlWindow;      // the window, from InitGraph to CloseGraph where it could be opened
extern bool windowReady;           // the window and its surface exist
extern int shownHeight;            // the last frame's rows: 480 (graphics) or 400 (text)
// The last frame as colour indices, for exposes and resizes too: a new frame is compared with it
// row by row, so that only what changed is painted. Painting turns the indices into colours a
// row at a time, so the frame is never kept as colours (1.2 MB).
extern std::vector<uint8_t> shownIndices;
extern uint32_t shownColours[16];  // the last frame's palette, opaque
extern bool takeWhole;             // the next frame is taken whole (none shown yet, or only the black one)
extern bool framePending;          // a frame came that the window does not show yet
extern uint64_t pendingSinceUs;    // when the oldest frame not yet shown came
extern bool pageStampKnown;        // the last frame taken was the graphics page, its stamp noted
extern int pixelsChanged;          // area pixels changed since the window was last painted (the bench log's count)
extern bool repaintAll;            // the whole window is to be painted (first frame, resize, expose, a new picture height)
extern bool hostPointerWanted;     // the desktop's pointer over the window, as the frames want it
extern bool hostPointerShown;      // ... and as the window has it now
// Whole scales only, by the player's choice (KVELIN_SCALE=whole in the environment, read as the
// window opens): the largest that fits, each page pixel a square of window pixels.
extern bool wholeScalesOnly;
extern AxisSamples columnSamples;  // how the area's columns map onto the picture's rectangle now
extern AxisSamples rowSamples;     // ... and its rows

// Where the picture lies in the window now; the samples follow it.
AreaPlacement Place();
// Window pixels per window coordinate (more than 1 on a high-density display).
double OutputPerWindow();
