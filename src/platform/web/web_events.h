// The events that the page queues for the program; the build names them the same in the page's script (EVENT.KEY, ...).
#pragma once

enum PageEvent {
    kPageNone = 0,     // nothing queued
    kPageKey = 1,      // a key pressed: a the modifiers, s "key\ncode" (the browser's names)
    kPageMove = 2,     // the pointer moved: a, b its place on the page
    kPageButtons = 3,  // the buttons changed: a the driver's mask, b, c the place
    kPageBreak = 4,    // the page is closing: the program takes its break
    kPageTouchEnd = 5, // the last finger lifted (touch has no hover)
    kPagePad = 6,      // a game pad changed: s "connect", "remove", "button" (a the pad, b the button, c 1 down)
                       // or "axes" (a the pad, b, c the left stick's x and y, -32767 to 32767)
    kPageSuspend = 7,  // the page is out of sight: the program saves what a break would, and goes on
    kPageTouchScreen = 8,  // the screen is a touch screen with no mouse: no cursor drawn until one comes
    kPageMouse = 9,    // a mouse came (after kPageTouchScreen): its cursor is drawn
};
