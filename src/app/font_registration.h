// The graphics driver and the nine stroked fonts handed to the graphics library at start-up.
#pragma once

#include <string>

void RegisterDriversAndFonts();
[[noreturn]] void ReportFontError(const std::string& name);
