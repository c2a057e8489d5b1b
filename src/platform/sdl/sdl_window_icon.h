// The window's icon as PNG bytes, made at build time by tools/mkicon from the program's own backdrop and lettering (kv_window_icon).
#pragma once

#include <cstddef>

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;
