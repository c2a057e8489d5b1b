// What wakes the pads' reading: a thread that has SDL read the joysticks only when a pad may
// have stirred, one implementation per system (sdl_gamepad_watch_*.cpp; the reading itself, shared, in
// sdl_gamepad_watch.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Starts the watch; false when it cannot be had (then no pad is read).
bool PadWatchStart();
// The device paths of the open pads (where SDL knows them), and how many are open.
void PadWatchSetNodes(const std::vector<std::string>& nodes, std::size_t openPads);
// Has SDL read every joystick: their events (and a pad plugged in or pulled out) go to the
// queue. Nothing once the watch has stopped.
void PadWatchUpdateJoysticks();
// The program ends: SDL's joysticks are no longer read.
void PadWatchStop();
