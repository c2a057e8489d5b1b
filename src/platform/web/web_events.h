// The events that the page queues for the program, each with its fields; the build gives the page the same names (EVENT.KEY, ...).
#pragma once

// Every event is { t, a, b, c, key, code }: t one of the numbers below, a to c whole numbers,
// key and code texts; the fields that an event leaves out are 0 and "".
enum PageEvent {
    kPageNone = 0,         // nothing queued
    kPageKey = 1,          // a key pressed: a the modifiers (WebKeyMods), key and code the browser's names for the key and its place
    kPageMove = 2,         // the pointer moved: a, b its place on the page
    kPageButtons = 3,      // the buttons changed: a the driver's mask, b, c the place
    kPageBreak = 4,        // the page is closing: the program takes its break
    kPageTouchEnd = 5,     // the last finger lifted (touch has no hover)
    kPagePadConnect = 6,   // a game pad came: a the pad
    kPageSuspend = 7,      // the page is out of sight: the program saves what a break would, and goes on
    kPageTouchScreen = 8,  // the screen is a touch screen with no mouse: no cursor drawn until one comes
    kPageMouse = 9,        // a mouse came (after kPageTouchScreen): its cursor is drawn
    kPagePadRemove = 10,   // a game pad went: a the pad
    kPagePadButton = 11,   // a pad's button: a the pad, b the button (the standard mapping's number), c 1 down, 0 up
    kPagePadAxes = 12,     // a pad's left stick: a the pad, b, c its x and y, -kPageAxisScale to kPageAxisScale
};

// A stick's axis from -1 to 1 travels as a whole number from -kPageAxisScale to kPageAxisScale.
constexpr int kPageAxisScale = 32767;
