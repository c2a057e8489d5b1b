// The state of one opening of the help viewer.
#include "help/help_state.h"

TextFile helpFile;
int32_t helpLinesCounted = 0;
int32_t helpLinesRead = 0;
uint8_t helpQuit = 0;
