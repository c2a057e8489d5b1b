// The keyboard as the program sees it: KeyPressed, ReadKey and upper-casing.
#include "platform/keyboard.h"

#include "platform/backend.h"
#include "platform/machine/machine.h"

bool KeyPressed() {
    BkPollInput();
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
    while (KbdEmpty()) {
        CheckBreak();
        PaceIdleTurn();
        MouseDevSpendPresses();
        BkPollInput();
    }
    return KbdPop();
}

unsigned char UpCase(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
