// What the shared platform code asks of a backend: the real PC (SDL2 and Linux), the simulated PC or the web page.
// Only code under src/platform includes this; exactly one backend is linked into a program.
#pragma once

#include <cstdint>
#include <string>

// ---- time ----
// The program's clock in microseconds since start (virtual time on the simulated PC).
uint64_t BkNowUs();
// A timed wait: until the clock reaches untilUs, taking in input meanwhile (a Delay, a tone, the
// wait for a refresh). It shows nothing: the pacing hands frames over before it waits.
void BkWait(uint64_t untilUs);
// The program waits for the user with nothing new to show: the wait ends when input arrives or a
// break is due, and at latestUs at the latest (the pacing's deadline: a held button's or a pad's
// repeat, the text screen's blinking, an announcement held back). The refresh at refreshUs is the
// soonest that the screen could need a frame; the simulated PC runs its script there and ends the
// wait, as its virtual time steps by refreshes. A backend whose own events leave a frame to put
// out again (an expose) ends the wait then too.
void BkWaitForUser(uint64_t refreshUs, uint64_t latestUs);
// Takes in pending input events without waiting.
void BkPollInput();
// A Delay that lasts until untilUs has begun, long enough for slow work of the backend's own
// that the program will soon need (the real PC connects to the display during the start-up
// pauses, before the window opens). The Delay still ends on time.
void BkLongPause(uint64_t untilUs);

// ---- video ----
// What adapter the machine has; false when there is no display at all.
bool BkVideoDetect(int& driver, int& mode);
void BkVideoOpen();   // the window appears (InitGraph)
void BkVideoClose();  // the window goes (CloseGraph)
// Whether the backend's screen shows the machine's picture now: the window and the simulated
// PC's display from InitGraph to CloseGraph, the page's canvas for as long as the page is open,
// the text screen before and after graphics too.
bool BkScreenUp();
// Takes a picture of colour indices (640 x 480 graphics, or 640 x 400 text) through a palette of
// 0xRRGGBB as the next frame (the window keeps a copy and notes what changed).
void BkShowFrame(const uint8_t* pixels, int width, int height, const uint32_t* palette);
// The frame taken last may go out now: the pacing calls this before each wait, with the room that
// the wait leaves (kAnyRoom for a wait for the user). A backend whose present takes time (the
// window) puts it on the screen only when its present fits the room, and never while a tone
// sounds; the others have shown it already.
constexpr uint64_t kAnyRoom = ~0ull;
void BkPresentFrame(uint64_t roomUs);

// ---- speaker ----
// The speaker plays hz from the program's clock time atUs on; 0 switches it off.
void BkSpeaker(double hz, uint64_t atUs);
// How late after a timed wait's end a speaker switch may come and still be put at that end
// (see pacing.cpp): what the backend's own hold-ups can cost, within the room its sound
// timeline leaves for a switch stamped that far back.
uint64_t BkSwitchSlackUs();

// ---- console ----
void BkConsoleWrite(const std::string& cp852);
void BkConsoleColor(int attr);
void BkConsoleClear();

// ---- mouse device ----
bool BkMousePresent();
void BkMouseWarp(int x, int y);  // moves the real pointer (page pixels)
// Whether the desktop's own pointer shows over the screen: it does wherever the frames carry no
// cursor of the program's (no driver, the cursor hidden, the text screen).
void BkHostPointer(bool shown);

// ---- files ----
enum class FileOp { Open, Create, Read, Write, Close, Erase, Attr };
// 0, or the DOS error code that this operation on this file must fail with (the simulated PC's fault injection).
int BkFileFault(FileOp op, const std::string& name);
// The file at HOSTPATH (the host's name for it) changed: created or emptied for writing
// (Create), written while it stays open (Write: the program flushed it, or the run's end wrote
// it out), written and closed (Close), erased (Erase) or given attributes (Attr). The backend
// makes the change lasting where its disk needs that (the web page's storage): a Create, Write
// or Erase with its next lasting change, a Close or Attr at once. 0, or the DOS error code that
// the operation then fails with (always 0 for Create, Write and Erase).
int BkFileSaved(FileOp op, const std::string& hostPath);

// ---- memory ----
void BkMemory(int64_t& available, int64_t& largestBlock);

// ---- screen reader ----
// Tells a screen reader, politely, what changed on the screen (UTF-8; lines apart by "\n"): the
// simulated PC traces it, the window speaks it when speech is on, the page puts it in its live region.
void BkAnnounce(const std::string& utf8);
// What is on the screen as text, whenever it changes: "graphics" or "text" on the first line, then
// a text a line, "x1 y1 x2 y2 H TEXT" (screen pixels, edges included; H 1 for the highlighted item,
// else 0; TEXT in UTF-8). The page lays it over the picture; the others need none.
void BkScreenText(const std::string& layer);

// ---- the machine ----
// The run has ended. The window and the simulated PC end the process here, letting queued sound
// play out first. The page's screen outlives the run: its sound stops, its files go to storage,
// the page is told, and the call returns; the machine then keeps the screen (PaceAfterRun).
void BkExit(int code);
// After BkExit has returned: the run's thread stops for good (the page's run stays as it stopped
// until the page starts another).
[[noreturn]] void BkHalt();
// A notable change of the machine's state, for the simulated PC's trace ("bkcolor 6", ...).
void BkEvent(const std::string& text);
