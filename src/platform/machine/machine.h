// The neutral machine that both backends drive: start-up, key buffer, mouse device, pacing, frames.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- start-up ----
// Keeps the program's arguments (argv[0] is the program) and runs ProgramMain; never returns.
[[noreturn]] void MachineRun(const std::vector<std::string>& args);
// The arguments as MachineRun received them (tests may set them with SetMachineArgs).
const std::vector<std::string>& MachineArgs();
void SetMachineArgs(const std::vector<std::string>& args);

// Puts the neutral machine back to its start-up state (key buffer, mouse driver, pacing,
// breaks), for tests that run the platform in-process.
void MachineResetForTests();

// ---- key buffer ----
constexpr int kKeyBufferKeystrokes = 15;  // what the PC's buffer holds; further keys are dropped
void KbdPush(unsigned char code);  // an extended key is pushed as 0 and then its scan code
bool KbdEmpty();
unsigned char KbdPop();

// ---- mouse device, as the hardware reports it ----
void MouseDevMove(int x, int y);    // page pixels, clamped to the screen
void MouseDevButtons(int mask);     // buttons now held; a press is remembered until sampled
void MouseDevState(int& x, int& y, int& held);
// Forgets the presses not yet sampled: a click made while the program waits for a key, and
// looks at no button, is spent there (the button held still shows at the next sample).
void MouseDevSpendPresses();
bool MouseCursorDrawn();            // the driver draws its cursor into graphics frames now

// ---- breaks ----
void RequestBreak(int signalNumber);  // 0 for a closed window
void CheckBreak();                    // runs the program's break handler when a break is pending
bool BreakPending();                  // a break waits for CheckBreak (a wait ends for it)
void RunSuspendHandler();             // the host may end the program soon without a break
// The exit code that Halt (code) really ends with: a break's own code while its handler runs.
int ExitCodeForHalt(int code);

// ---- pacing and frames ----
constexpr uint64_t kRefreshUs = 16667;  // one display refresh at 60 Hz
void MarkPageChanged();    // a pixel of the page or the palette changed
void MarkScreenChanged();  // the cursor, the text screen or the display mode changed
// Shows the current picture if anything changed and no frame went out in this refresh.
void PresentIfChanged();
// A waiting turn of a polling loop (MouseButtons after KeyPressed found nothing).
void PaceIdleTurn();
// Waits for the next refresh and shows the picture as it stands (a cleared viewport starts a frame).
void PaceFrameBoundary();
// Delay: lets time pass, showing changes at refresh times.
void PaceDelay(uint64_t us);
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

// ---- mouse driver, for the frame composer ----
// Draws the driver's cursor over a 640 x 480 picture of colour indices when it is shown.
void DrawMouseCursor(uint8_t* pixels);

// ---- display mode, as the graphics library sets it ----
enum class DisplayMode { Text, Graphics };
void SetDisplayMode(DisplayMode mode);
DisplayMode CurrentDisplayMode();
