// The console on the host's terminal: its encoding and ANSI colours on a terminal, plain bytes elsewhere.
#include "platform/host/terminal.h"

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

// The upper half of code page 852 where the terminal cannot show it: the letters without their
// accents, the frames as + - |, the shades as #.
constexpr const char* kUnaccented[128] = {
    "C", "u", "e", "a", "a", "u", "c", "c", "l", "e", "O", "o", "i", "Z", "A", "C",
    "E", "L", "l", "o", "o", "L", "l", "S", "s", "O", "U", "T", "t", "L", "x", "c",
    "a", "i", "o", "u", "A", "a", "Z", "z", "E", "e", "-", "z", "C", "s", "<<", ">>",
    "#", "#", "#", "|", "+", "A", "A", "E", "S", "+", "|", "+", "+", "Z", "z", "+",
    "+", "+", "+", "+", "-", "+", "A", "a", "+", "+", "+", "+", "+", "-", "+", "?",
    "d", "D", "D", "E", "d", "N", "I", "I", "e", "+", "+", "#", "#", "T", "U", "#",
    "O", "ss", "O", "N", "n", "n", "S", "s", "R", "U", "r", "U", "y", "Y", "t", "'",
    "-", "\"", ",", "^", "^", "S", "/", ",", "o", "\"", "'", "u", "R", "r", "#", " ",
};

}  // namespace

bool IsUtf8(const std::string& codeset) {
    std::string c;
    for (char ch : codeset)
        if (ch != '-' && ch != '_') c += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return c == "UTF8";
}

namespace {

// DOS colour index to the ANSI SGR foreground code.
constexpr int kSgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

constexpr int kDefaultAttr = 7;

int currentAttr = kDefaultAttr;

}  // namespace

std::string TerminalText(const std::string& cp852, const std::string& codeset) {
    if (codeset.empty()) return cp852;
    const bool utf8 = IsUtf8(codeset);
    CodesetWriter* cd = utf8 ? nullptr : OpenCodesetWriter(codeset);
    std::string out;
    out.reserve(cp852.size() + cp852.size() / 2);
    // What the terminal cannot show: the unaccented letter, or a question mark for a glyph.
    auto append = [&](char32_t c, const char* instead) {
        if (utf8)
            AppendUtf8(out, c);
        else if (!cd || !AppendInCodeset(out, cd, c))
            out += instead;
    };
    for (unsigned char b : cp852) {
        if (b == '\r' || b == '\n' || b == '\b') {
            out += static_cast<char>(b);
        } else if (b == 7) {
            // The text screen ignores the bell; the terminal does too.
        } else if (b < 32) {
            append(kControlGlyphs[b], "?");
        } else if (b == 127) {
            append(kDeleteGlyph, "?");
        } else if (b < 128) {
            out += static_cast<char>(b);
        } else {
            append(cp852::ToUnicode(b), kUnaccented[b - 128]);
        }
    }
    if (cd) CloseCodesetWriter(cd);
    return out;
}

std::string TerminalColorCode(int attr) {
    int fg = attr & 15;
    bool blink = (attr & 128) != 0;
    // Light grey is the console's normal colour: the terminal's own colours stand for it.
    if (fg == kDefaultAttr) return blink ? "\x1b[0;5m" : "\x1b[0m";
    return std::string("\x1b[0;") + (blink ? "5;" : "") + std::to_string(kSgrForeground[fg]) + "m";
}

void TerminalWrite(const std::string& cp852) {
    static const std::string codeset = TerminalCodeset();
    WriteAll(TerminalText(cp852, StdoutIsTerminal() ? codeset : std::string()));
}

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
