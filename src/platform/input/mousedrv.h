// The mouse device as the backends report it, and the driver's cursor as the frame composer draws it.
// Only code under src/platform includes this; the program's calls are mouse.h.
#pragma once

#include <cstdint>

// ---- the device, as the hardware reports it ----
void MouseDevMove(int x, int y);    // page pixels, clamped to the screen
void MouseDevButtons(int mask);     // buttons now held; a press is remembered until sampled
void MouseDevState(int& x, int& y, int& held);
// Forgets the presses not yet sampled: a click made while the program waits for a key, and
// looks at no button, is spent there (the button held still shows at the next sample).
void MouseDevSpendPresses();
// The last finger lifted (touch has no hover): once the tap has been sampled the pointer leaves
// every item and the cursor stays out of the picture until the pointer moves or a finger touches.
void MouseDevTouchEnded();
// A touch screen with no mouse: the cursor stays out of the picture (wherever the program puts
// it, and under every finger) until MouseDevMouseSeen; the program's mouse works as ever.
void MouseDevTouchScreen();
void MouseDevMouseSeen();  // a mouse moved or pressed: its cursor is drawn from now on

// ---- the driver's cursor, for the frame composer ----
bool MouseCursorShown();            // the driver shows its cursor (a lifted finger, or a touch screen, keeps it out of the picture)
bool MouseCursorDrawn();            // the driver draws its cursor into graphics frames now
// Draws the driver's cursor over a 640 x 480 picture of colour indices when it is shown.
void DrawMouseCursor(uint8_t* pixels);
// What the cursor covers while it is drawn onto the graphics page itself for a frame, as a PC's
// driver draws it into video memory: the frame needs no copy of the page.
struct CursorUnder {
    bool drawn = false;
    int left = 0, top = 0;
    uint8_t pixels[16][16];
};
// Draws the cursor onto the page when it is shown, keeping what was under it; the page must get
// it back (TakeMouseCursorOffPage) before anything else reads or draws it.
void DrawMouseCursorOnPage(uint8_t* pixels, CursorUnder& under);
void TakeMouseCursorOffPage(uint8_t* pixels, const CursorUnder& under);

// The device and the driver back at their start-up state: the mouse's part of MachineResetForTests.
void MouseDriverResetForTests();
