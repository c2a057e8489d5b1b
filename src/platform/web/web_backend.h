// The web page's backend: the pieces that talk to each other, and to the page's own code.
// The page's code (page/bridge.js) hands every run of the module a session object,
// Module.kv, that the EM_JS functions of these files call.
#pragma once

#include <emscripten.h>

#include <cstdint>
#include <string>

// ---- the machine (web_machine.cpp) ----
// Tells the page where the program's clock starts (once, before the program's entry).
void WebMachineStart();

// ---- input (web_input.cpp) ----
// Takes in every event that the page has queued; true when one of them was input that a
// waiting program must look at.
bool WebTakeEvents();
// Whether the page went out of sight since the last call (the events taken in said so).
bool WebTakeSuspend();

// ---- game pads (web_gamepad.cpp) ----
// Takes in a pad's change as the page queued it (kPagePadConnect ... kPagePadAxes, web_events.h,
// with its fields); true when a waiting program must look.
bool WebPadEvent(int type, int pad, int b, int c);
// A turn of the program: the page looks at its pads now if a look is due (before events are taken).
void WebPadTurn();

// ---- storage (web_storage.cpp) ----
// Loads the game directory from the browser's storage into the page's memory, copies in the
// data files that are missing and makes it the current directory. False when the browser
// refused the storage: the directory is then the page's memory only, and every save fails.
// (BkFileSaved stores each change as the program makes it.)
bool WebStorageOpen();
// Stores what waits for a save (a file written while still open, a file erased): the run ends,
// the page hides. False when the storage did not take it.
bool WebStorageSave();
