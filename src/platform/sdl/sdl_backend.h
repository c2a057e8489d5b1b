// The real PC's entry and the pieces of its backend that talk to each other.
#pragma once

// The library links the backend into kvelin only, so its headers are named by their installed path.
#include <SDL2/SDL.h>

int SdlMain(int argc, char** argv);

// ---- the window (sdl_video.cpp) ----
// The window's pixel under a pointer position in window coordinates, as a page pixel
// (the scale and the bars undone, clamped to the page).
void SdlWindowToPage(int wx, int wy, int& px, int& py);
// Puts the latest frame on the screen if the wait has budgetUs to spare for it (or is idle).
void SdlPresentPending(uint64_t budgetUs, bool idle);
// Shows the last frame again (the window was exposed or resized).
void SdlRepresent();
bool SdlWindowOpen();

// ---- input (sdl_input.cpp) ----
// Takes one event in; true when it was input that a waiting program must look at.
bool SdlHandleEvent(const SDL_Event& e);

// ---- audio (sdl_audio.cpp) ----
void SdlAudioOpen();
// Lets queued sound play out and closes the device.
void SdlAudioFinish();
