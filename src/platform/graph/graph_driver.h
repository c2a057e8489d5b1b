// The EGA/VGA driver image's layout: what RegisterBGIdriver checks before it accepts an image.
// Only code under src/platform (and its tests) includes this.
#pragma once

#include <cstddef>
#include <cstdint>

// Header, all numbers little-endian:
//   0  4 bytes  signature "KVGD"
//   4  2 bytes  format version (1)
//   6  8 bytes  driver name, NUL-padded ("EGAVGA")
//  14  4 bytes  total size of the image in bytes
//  18  1 byte   number of modes, then per mode: width (2), height (2), colours (1)
constexpr std::size_t kDriverSignatureAt = 0;
constexpr std::size_t kDriverVersionAt = 4;
constexpr std::size_t kDriverNameAt = 6;
constexpr std::size_t kDriverNameSize = 8;
constexpr std::size_t kDriverSizeAt = 14;
constexpr std::size_t kDriverModeCountAt = 18;
constexpr std::size_t kDriverHeaderSize = 19;
constexpr std::size_t kDriverModeEntrySize = 5;
constexpr uint16_t kDriverVersion = 1;

// True when the image is a complete EGA/VGA driver image of this format; reads nothing
// beyond size bytes.
bool DriverImageValid(const unsigned char* image, std::size_t size);
