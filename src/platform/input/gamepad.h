// Game pads, as every backend hands them in: their buttons and left stick become keystrokes in the key buffer.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

// The standard layout's buttons, by their place on the pad (SDL's game controller layout, the
// browser's "standard" mapping); the triggers and the right stick give nothing.
enum class PadButton {
    A,              // south
    B,              // east
    X,              // west
    Y,              // north
    Back,           // Back / Select
    Guide,          // the system's own: it gives nothing
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis { LeftX, LeftY };  // -1 to 1, y positive downwards

// Pads are told apart by a number of the backend's (SDL's instance id, the browser's index).
// Changes of a pad that is not connected are ignored; a removal gives no key.
void PadConnect(int pad);
void PadRemove(int pad);
// Each returns true when a waiting program must look at the keyboard (a key went in, or the
// stick is to be settled).
bool PadButtonChange(int pad, PadButton button, bool down);
bool PadAxisChange(int pad, PadAxis axis, double value);

// The keyboard calls this whenever it looks at the buffer: a stick moved since the last look
// is settled (its push is a key), and the repeats of a held direction due by nowUs go in. A
// held direction repeats like a held key: after 500 ms, then at the keyboard's pace. True when
// a key went in.
bool PadRunRepeats(uint64_t nowUs);
// When the next repeat is due on the program's clock, or UINT64_MAX while none is held: a
// wait for the user must end by then (the pads register it with the pacing as they connect).
uint64_t PadNextRepeatUs();

void PadResetForTests();
