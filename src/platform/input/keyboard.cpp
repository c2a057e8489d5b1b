// The keyboard as the program sees it: KeyPressed, ReadKey and upper-casing.
#include "platform/keyboard.h"

#include "platform/backend.h"
#include "platform/input/gamepad.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"

// A pad's held direction repeats on the program's clock, so its keys are due whenever the
// buffer is looked at.
bool KeyPressed() {
    BkPollInput();
    PadRunRepeats(BkNowUs());
    CheckBreak();
    bool found = !KbdEmpty();
    NoteKeyPoll(found);
    return found;
}

// A click made before the key, while the program looked at no button (the go-to prompt, the
// repair question), is spent here: it must not turn the next page the moment it is shown.
unsigned char ReadKey() {
    NoteKeyTaken();
    MouseDevSpendPresses();
    BkPollInput();
    PadRunRepeats(BkNowUs());
    while (KbdEmpty()) {
        CheckBreak();
        PaceIdleTurn();
        MouseDevSpendPresses();
        BkPollInput();
        PadRunRepeats(BkNowUs());
    }
    return KbdPop();
}

unsigned char UpCase(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
