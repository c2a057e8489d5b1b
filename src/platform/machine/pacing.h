// The pacing: the polling loops' waiting turns made into frames at the display's refresh or idle waits, the display mode, the machine's clock.
// Only code under src/platform includes this. The pacing calls nothing above it: what the layers
// above must add to a frame or to a wait for the user they register here.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint64_t kRefreshUs = 16667;  // one display refresh at 60 Hz

void PacingResetForTests();  // the pacing's part of MachineResetForTests

// The machine's clock from the host's reading HOSTUS (microseconds since the run's start): never
// before 0 and never back, as the program's timing takes it, though a host's clock may step
// back (a virtual machine's, one that is set). A step back holds the clock until the host's
// reading has caught up.
uint64_t SteadyClockUs(int64_t hostUs);

// ---- what the layers above register ----
// The mouse driver's cursor, which every graphics frame carries where it is drawn. The pacing
// draws it onto the page only while the backend takes the page, and takes it off again at once.
struct FrameCursor {
    bool (*shown)();                  // the driver shows it (the desktop's pointer stands in where not)
    void (*putOnPage)(uint8_t* page);    // onto the 640 x 480 page, keeping what it covers; its tiles stamped
    void (*takeOffPage)(uint8_t* page);  // what it covered back, its tiles stamped again
    void (*drawOver)(uint8_t* pixels);   // over a composed 640 x 480 picture
};
void RegisterFrameCursor(const FrameCursor& cursor);
// Whether a mouse button is held: a held button repeats, so a wait for the user then ends at the
// next refresh however still the screen is.
void RegisterButtonsHeld(bool (*held)());
// A moment on the program's clock by which a wait for the user must end (a pad's held direction's
// next repeat), UINT64_MAX for none; one registered already is not added again.
void RegisterUserWaitWake(uint64_t (*nextWakeUs)());

// ---- frames ----
// Shows the current picture if anything changed and no frame went out in this refresh.
void PresentIfChanged();
// Hands the picture as it stands to the backend now, whatever the refresh (the benchmarks' frames).
void PresentFrameNow();
// Composes the picture now shown: the page with the cursor over it, or the text screen.
// withCursor false leaves the mouse cursor out. Returns the height (480 or 400).
int ComposeFrame(std::vector<uint8_t>& pixels, uint32_t palette[16], bool withCursor = true);
uint64_t FramesPresented();

// ---- the polling loops' turns ----
// A waiting turn of a polling loop (MouseButtons after KeyPressed found nothing).
void PaceIdleTurn();
// Waits for the next refresh and shows the picture as it stands (a cleared viewport starts a frame).
void PaceFrameBoundary();
// Delay: lets time pass, showing changes at refresh times.
void PaceDelay(uint64_t us);
// The moment a speaker switch takes effect (see pacing.cpp): now, or the end of the timed
// wait that has only just ended.
uint64_t SpeakerSwitchTimeUs();
// What a MouseButtons call does besides reporting: after a KeyPressed that found nothing it is a
// waiting turn (the picture is shown or the machine idles, then the buttons are sampled); after
// a KeyPressed that found a key it samples the buttons without waiting, so that a screen whose
// key waits behind a click sees the button let go; after anything else it reports the last sample.
enum class MouseTurn { Report, Sample, Wait };
void NoteKeyPoll(bool foundKey);  // KeyPressed
void NoteKeyTaken();              // ReadKey
MouseTurn TakeMouseTurn();

// ---- the end of the run ----
// The run has ended: the console's last lines go out on a screen that shows them once graphics
// are closed (the page's), before the backend says that the run is over.
void PaceRunEnd();
// After the backend's end, on a screen that outlives the run: the text screen goes on blinking,
// as a console's does, until the screen goes; then the run's thread stops for good.
[[noreturn]] void PaceAfterRun();

// ---- display mode, as the graphics library sets it ----
enum class DisplayMode { Text, Graphics };
void SetDisplayMode(DisplayMode mode);
DisplayMode CurrentDisplayMode();
