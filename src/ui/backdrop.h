// The patterned, framed screen behind the main menu and the help viewer.
#pragma once

#include <cstdint>

// A fine checkerboard: laid on the screen grid, so a pixel is set when x + y is even (the icon
// that the build draws takes it too).
inline constexpr uint8_t kBackdropPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};


void DrawMenuBackdrop();
