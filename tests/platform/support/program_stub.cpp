// The platform tests run the platform without the program: this entry does nothing.
#include "platform/system.h"

void ProgramMain() {}
