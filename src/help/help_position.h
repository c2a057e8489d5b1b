// The viewer's position percentage: exact integer arithmetic, and its text made through "prac.tmp".
#pragma once

#include <cstdint>
#include <string>

// The position 65 x read / counted, rounded to the nearest whole number with a half going up.
// With no counted line there is nothing to divide by: the position is then 0 while the file
// still has lines ahead and 100 once it has been read to its end, so the reader sees how far
// through the file he is, and a go-to search (which never asks for more than 100) always stops.
int64_t HelpPercentRounded(int64_t linesRead, int64_t linesCounted, bool atEnd);

// True while the exact position 65 x read / counted lies below target (same rule for no counted line).
bool HelpPercentBelow(int64_t linesRead, int64_t linesCounted, bool atEnd, int64_t target);

// The number right-aligned in three characters, more when it needs them.
std::string FormatHelpPercent(int64_t percent);

// The position text as the page shows it ("  7 %"), written to and read back from "prac.tmp".
std::string MakeHelpPositionText(int64_t percent);
