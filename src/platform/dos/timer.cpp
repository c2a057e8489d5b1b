// Delay: the millisecond wait, during which the screen and the input stay alive.
#include "platform/timer.h"

#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"

void Delay(int ms) {
    CheckBreak();
    if (ms <= 0) return;
    PaceDelay(static_cast<uint64_t>(ms) * 1000);
}
