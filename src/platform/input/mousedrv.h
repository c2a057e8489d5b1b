// The mouse device as the backends report it (the driver's cursor goes to the frames through the pacing's registration).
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

// The device and the driver back at their start-up state: the mouse's part of MachineResetForTests.
void MouseDriverResetForTests();
