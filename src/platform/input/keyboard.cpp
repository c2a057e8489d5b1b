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

unsigned char ReadKey() {
    NoteKeyTaken();
    BkPollInput();
    while (KbdEmpty()) {
        CheckBreak();
        PaceIdleTurn();
        BkPollInput();
    }
    return KbdPop();
}

unsigned char UpCase(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
