// Pictures as PNG files' bytes: the one encoder of the window's snapshots, the simulated PC's screenshots and the icon.
#pragma once

#include <cstdint>
#include <string>

// Encodes width x height colours 0xRRGGBB (the top byte is not looked at), row by row from the
// top, as the bytes of an 8-bit RGB PNG in png; false, png empty and libpng's reason in error when it fails.
bool EncodePng(const uint32_t* colours, int width, int height, std::string& png, std::string& error);
