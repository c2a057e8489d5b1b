// The reset of the whole neutral machine, apart from its parts so that none of them needs to know the others.
#include "platform/machine/machine_reset.h"

#include "platform/input/gamepad.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/reader/announcements.h"
#include "platform/reader/screen_text.h"

void MachineResetForTests() {
    MachineStateResetForTests();
    MouseDriverResetForTests();
    PadResetForTests();
    PacingResetForTests();
    ReaderResetForTests();
    ScreenTextResetForTests();
}
