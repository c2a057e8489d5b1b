// The windowed text screen's 8 x 16 font, made at build time from a console font (kv_confont, by tools/confont).
// Only code under src/platform includes this.
#pragma once

#include <cstdint>

// 16 rows per CP852 byte, bit 7 leftmost.
extern const uint8_t kConsoleFont[256][16];
