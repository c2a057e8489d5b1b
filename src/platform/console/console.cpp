// The text console: every write goes to the backend's console and to the window's text screen.
#include "platform/console.h"

#include "platform/backend.h"
#include "platform/console/textscreen.h"

void TextColor(int attr) {
    // The colour is a byte: foreground in the low nibble, blink in the top bit.
    attr &= 0x8F;
    BkConsoleColor(attr);
    TextScreenSetAttr(attr);
}

void ClrScr() {
    BkConsoleClear();
    TextScreenClear();
}

void ConWrite(const std::string& s) {
    if (s.empty()) return;
    BkConsoleWrite(s);
    TextScreenWrite(s);
}

void ConWrite(long n) { ConWrite(std::to_string(n)); }

void ConWriteLn(const std::string& s) { ConWrite(s + "\r\n"); }

void ConWriteLn(long n) { ConWriteLn(std::to_string(n)); }
