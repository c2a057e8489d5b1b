// The real PC's entry and the pieces of its backend that talk to each other.
#pragma once

// The library links the backend into kvelin only, so its headers are named by their installed path.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

int SdlMain(int argc, char** argv);
// Starts the game pads and the sound device, once: in the start-up's first long pause, or
// when a tone or the window needs them first.
void SdlStartDevices();
// --help and --version: prints the answer and returns true; the program then does not start.
bool SdlAnswerInfoSwitch(int argc, char** argv);

// ---- the window (sdl_display.cpp, sdl_window.cpp, sdl_frame.cpp, sdl_present.cpp, sdl_pointer.cpp) ----
// The window's pixel under a pointer position in window coordinates, as a page pixel
// (the scale and the bars undone, clamped to the page) (sdl_pointer.cpp).
void SdlWindowToPage(int wx, int wy, int& px, int& py);
// A frame waits to go out: one taken and not yet presented, or the last one to be shown again (sdl_present.cpp).
bool SdlFramePending();
// Shows the last frame again at the next wait with room for it (the window was exposed or resized) (sdl_present.cpp).
void SdlRepresent();
// Connects to the display ahead of need (once; later calls do nothing), so that opening the
// window costs only the window; the answer is the one BkVideoDetect gives (sdl_display.cpp).
void SdlVideoPrepare();
// Whether the window is open now (sdl_window.cpp).
bool SdlWindowOpen();
// The window's size changed: past the largest screen's it is taken back to that (sdl_window.cpp).
void SdlWindowResized();
// The screen's new size (a mode change that SDL does not follow): the window fits into it (sdl_window.cpp).
void SdlScreenResized(int w, int h);

// ---- the screen's size (sdl_screen_watch.cpp) ----
// Once SDL has connected to an X display: changes of the screen's size come as an event.
void SdlWatchScreenSize();
// True for that event, with the screen's new size.
bool SdlScreenSizeEvent(const SDL_Event& e, int& w, int& h);
// Whether DISPLAY is the watch's own connection (whose loss ends the watch alone).
bool SdlIsScreenWatch(void* display);
// Before SDL connects to a display: a request the window system refuses ends nothing, up to the
// last connection's close (sdl_display_loss.cpp).
void SdlPassOverRefusedRequests();
// Once SDL has connected to an X display: its loss ends the run in order (sdl_display_loss.cpp).
void SdlWatchDisplay();
// Alt+Enter: full screen on the desktop's own mode, or back to the window; where no window
// manager grants full screen, the window stays as it was. The grant is awaited without holding
// the program up: a press while one is awaited asks for nothing more (sdl_full_screen.cpp).
void SdlToggleFullScreen();
// The clock's event that looks again whether full screen was granted: true when e was it.
bool SdlFullScreenEvent(const SDL_Event& e);
// The window's size as the window system has it (sdl_window_size.cpp); false where it cannot tell.
bool SdlRealWindowSize(SDL_Window* window, int& w, int& h);
// True where the window system surely has no window manager (a bare X server); false where it has one or cannot tell.
bool SdlWindowManagerAbsent(SDL_Window* window);
// The picture the window shows now (cursor included), as 0xAARRGGBB; false without one (sdl_frame.cpp).
bool SdlShownPicture(std::vector<uint32_t>& argb, int& width, int& height);

// ---- the window's icon (sdl_icon.cpp) ----
// Reads the icon's picture ahead of need (once), so that opening the window does not wait for it.
void SdlPrepareWindowIcon();
// Gives the window the program's icon, the one its desktop entry names.
void SdlSetWindowIcon(SDL_Window* window);

// ---- window keys the program never sees (sdl_window_keys.cpp) ----
// True when the key was one of the window's own (Alt+Enter, Print Screen, F12) and has been
// handled; a key's auto-repeats are the window's too, and do nothing.
bool SdlWindowKey(const SDL_KeyboardEvent& key);
// Print Screen or F12: the shown picture as the next free "snimekNNN.png" in the current directory;
// returns the name written, or an empty string.
std::string SdlSaveSnapshot();

// ---- input (sdl_input.cpp) ----
// Takes one event in; true when it was input that a waiting program must look at.
bool SdlHandleEvent(const SDL_Event& e);

// ---- game pads (sdl_gamepad.cpp) ----
// Opens SDL's game controllers and starts watching for pads; without them the window plays on.
void SdlGamepadStart();
// Before SDL goes: the watching thread leaves the joysticks alone from now on.
void SdlGamepadStop();
// Takes a pad's event in; true when it was input that a waiting program must look at.
bool SdlGamepadEvent(const SDL_Event& e);

// ---- audio (sdl_audio.cpp; the library's quiet in sdl_audio_library_*.cpp) ----
// Keeps the audio library's own complaints (no sound card) off stderr; before SDL's audio starts.
void SdlQuietAudioLibrary();
void SdlAudioOpen();
// True while the program has a tone on: timed waits then keep their time before showing frames.
bool SdlSpeakerSounding();
// Lets queued sound play out and closes the device.
void SdlAudioFinish();

#ifdef KVELIN_LATENCY_LOG
// ---- the benchmark build's log (sdl_bench_log.cpp) ----
// Once SDL's events are there: notes when SDL queues each key and button press.
void SdlBenchWatchEvents();
void SdlBenchInput(const SDL_Event& e);
void SdlBenchFrame(uint64_t atUs, int lit);
void SdlBenchPresent(uint64_t startUs, uint64_t endUs, int pixels, int changed);
void SdlBenchTone(double hz, uint64_t atUs);
void SdlBenchStep(const char* name);
// Called on the audio thread.
void SdlBenchHeard(uint64_t atUs);
#define SDL_BENCH_STEP(name) SdlBenchStep(name)
#else
#define SDL_BENCH_STEP(name) ((void)0)
#endif
