// The neutral machine that every backend drives: arguments, key buffer, exit and breaks, pacing, frames.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- start-up ----
// The program's arguments, argv[0] first, as the start of the run (or a test) set them.
const std::vector<std::string>& MachineArgs();
void SetMachineArgs(const std::vector<std::string>& args);

// machine.cpp's part of MachineResetForTests (machine_reset.h): the key buffer, the breaks,
// the handlers and what is registered for the exit.
void MachineStateResetForTests();

// ---- key buffer ----
constexpr int kKeyBufferKeystrokes = 15;  // what the PC's buffer holds; further keys are dropped
void KbdPush(unsigned char code);  // an extended key is pushed as 0 and then its scan code
bool KbdEmpty();
unsigned char KbdPop();

// ---- exit ----
// Registers a function that every exit runs before the run ends (the files register their
// writing out); one registered already is not added again. They run in the order registered.
void AtMachineExit(void (*atExit)());
// Ends the run: runs the registered functions, traces "exit N" and leaves through the backend.
// While a break's handler runs, code 0 ends with the break's own code instead.
[[noreturn]] void MachineExit(int code);

// ---- breaks ----
void RequestBreak(int signalNumber);  // 0 for a closed window
// Runs the break handler when a break is pending, then ends the run with MachineExit (0).
void CheckBreak();
bool BreakPending();                  // a break waits for CheckBreak (a wait ends for it)
void SetMachineBreakHandler(void (*handler)());  // the program's, through SetBreakHandler
void SetMachineSuspendHandler(void (*handler)());  // the program's, through SetSuspendHandler
void RunSuspendHandler();             // the host may end the program soon without a break

// ---- pacing and frames ----
constexpr uint64_t kRefreshUs = 16667;  // one display refresh at 60 Hz
void PacingResetForTests();  // the pacing's part of MachineResetForTests
// The machine's clock from the host's reading HOSTUS (microseconds since the run's start): never
// before 0 and never back, as the program's timing takes it, though a host's clock may step
// back (a virtual machine's, one that is set). A step back holds the clock until the host's
// reading has caught up.
uint64_t SteadyClockUs(int64_t hostUs);
void MarkPageChanged();    // a pixel of the page or the palette changed
void MarkScreenChanged();  // the cursor, the text screen or the display mode changed
// Shows the current picture if anything changed and no frame went out in this refresh.
void PresentIfChanged();
// Hands the picture as it stands to the backend now, whatever the refresh (the benchmarks' frames).
void PresentFrameNow();
// A waiting turn of a polling loop (MouseButtons after KeyPressed found nothing).
void PaceIdleTurn();
// Waits for the next refresh and shows the picture as it stands (a cleared viewport starts a frame).
void PaceFrameBoundary();
// Delay: lets time pass, showing changes at refresh times.
void PaceDelay(uint64_t us);
// Where a backend's wait for the user, meant to end at untilUs, may end instead: while no button
// is held, a graphics screen's wait has no end of its own and the text screen's runs to its
// blinking's next change; a pad's held direction still ends it when its repeat is due.
uint64_t UserWaitEndUs(uint64_t untilUs, uint64_t nowUs);
// The moment a speaker switch takes effect (see pacing.cpp): now, or the end of the timed
// wait that has only just ended.
uint64_t SpeakerSwitchTimeUs();
// Composes the picture now shown: the page with the cursor over it, or the text screen.
// withCursor false leaves the mouse cursor out. Returns the height (480 or 400).
int ComposeFrame(std::vector<uint8_t>& pixels, uint32_t palette[16], bool withCursor = true);
uint64_t FramesPresented();
// What a MouseButtons call does besides reporting: after a KeyPressed that found nothing it is a
// waiting turn (the picture is shown or the machine idles, then the buttons are sampled); after
// a KeyPressed that found a key it samples the buttons without waiting, so that a screen whose
// key waits behind a click sees the button let go; after anything else it reports the last sample.
enum class MouseTurn { Report, Sample, Wait };
void NoteKeyPoll(bool foundKey);  // KeyPressed
void NoteKeyTaken();              // ReadKey
MouseTurn TakeMouseTurn();

// ---- display mode, as the graphics library sets it ----
enum class DisplayMode { Text, Graphics };
void SetDisplayMode(DisplayMode mode);
DisplayMode CurrentDisplayMode();
