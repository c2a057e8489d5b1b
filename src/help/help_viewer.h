// The paged help viewer with its position and its go-to prompt.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfiles.h"

// State of one opening of the viewer.
extern TextFile helpFile;          // "help.txt", open for reading
extern int32_t helpLinesCounted;   // lines without '#' in the whole file
extern int32_t helpLinesRead;      // every line read since the opening, past the end included
extern uint8_t helpQuit;           // Q was pressed: leave after this page

void RunHelpViewer();
