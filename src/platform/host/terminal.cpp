// The console on the Linux terminal: UTF-8 and ANSI colours on a terminal, plain bytes elsewhere.
#include "platform/host/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp852.h"

namespace {

// What the text screen draws for the control bytes that the console does not act on.
constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDeleteGlyph = 0x2302;

// DOS colour index to the ANSI SGR foreground code.
constexpr int kSgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

constexpr int kDefaultAttr = 7;

// Colours and UTF-8 only for a terminal that understands them.
bool StdoutIsTerminal() {
    static const bool tty = [] {
        if (!::isatty(STDOUT_FILENO)) return false;
        const char* term = std::getenv("TERM");
        return !(term && std::strcmp(term, "dumb") == 0);
    }();
    return tty;
}

int currentAttr = kDefaultAttr;

// A console that has gone (a closed pipe) is no reason to stop the program: the text is dropped.
void WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string TerminalText(const std::string& cp852, bool tty) {
    if (!tty) return cp852;
    std::string out;
    out.reserve(cp852.size() + cp852.size() / 2);
    for (unsigned char b : cp852) {
        if (b == '\r' || b == '\n' || b == '\b') {
            out += static_cast<char>(b);
        } else if (b == 7) {
            // The text screen ignores the bell; the terminal does too.
        } else if (b < 32) {
            AppendUtf8(out, kControlGlyphs[b]);
        } else if (b == 127) {
            AppendUtf8(out, kDeleteGlyph);
        } else {
            AppendUtf8(out, cp852::ToUnicode(b));
        }
    }
    return out;
}

std::string TerminalColorCode(int attr) {
    int fg = attr & 15;
    bool blink = (attr & 128) != 0;
    // Light grey is the console's normal colour: the terminal's own colours stand for it.
    if (fg == kDefaultAttr) return blink ? "\x1b[0;5m" : "\x1b[0m";
    return std::string("\x1b[0;") + (blink ? "5;" : "") + std::to_string(kSgrForeground[fg]) + "m";
}

void TerminalWrite(const std::string& cp852) { WriteAll(TerminalText(cp852, StdoutIsTerminal())); }

void TerminalColor(int attr) {
    attr &= 0x8F;
    if (!StdoutIsTerminal() || attr == currentAttr) return;
    currentAttr = attr;
    WriteAll(TerminalColorCode(attr));
}

void TerminalClear() {}

void TerminalRestore() {
    if (StdoutIsTerminal() && currentAttr != kDefaultAttr) {
        currentAttr = kDefaultAttr;
        WriteAll("\x1b[0m");
    }
}
