// The state of one opening of the help viewer, which the viewer and its go-to prompt share.
#pragma once

#include <cstdint>

#include "platform/dosfiles.h"

extern TextFile helpFile;          // "help.txt", open for reading
extern int32_t helpLinesCounted;   // lines without '#' in the whole file
extern int32_t helpLinesRead;      // every line read since the opening, past the end included
extern uint8_t helpQuit;           // Q was pressed: leave after this page
