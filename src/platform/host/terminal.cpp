// The console on the Linux terminal: its locale's encoding and ANSI colours on a terminal, plain bytes elsewhere.
#include "platform/host/terminal.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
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

bool IsUtf8(const std::string& codeset) {
    std::string c;
    for (char ch : codeset)
        if (ch != '-' && ch != '_') c += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return c == "UTF8";
}

// One character in the terminal's own code page, through iconv; false where it has none.
bool AppendInCodeset(std::string& out, iconv_t cd, char32_t c) {
    std::string utf8;
    AppendUtf8(utf8, c);
    char buf[16];
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* to = buf;
    std::size_t toLeft = sizeof buf;
    if (::iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    out.append(buf, static_cast<std::size_t>(to - buf));
    return true;
}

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

std::string TerminalCodeset() {
    // The locale the user set, read without making it the program's own (which would change
    // how the C library treats the program's bytes).
    locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc) {
        std::string codeset = ::nl_langinfo_l(CODESET, loc);
        ::freelocale(loc);
        return codeset;
    }
    // A locale that is named but not installed: its name still says what the terminal shows.
    const char* names[] = {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")};
    for (const char* name : names) {
        if (!name || !*name) continue;
        const char* dot = std::strchr(name, '.');
        if (dot && IsUtf8(std::string(dot + 1, std::strcspn(dot + 1, "@")))) return "UTF-8";
        break;
    }
    return "ANSI_X3.4-1968";
}

std::string TerminalText(const std::string& cp852, const std::string& codeset) {
    if (codeset.empty()) return cp852;
    const bool utf8 = IsUtf8(codeset);
    iconv_t cd = utf8 ? reinterpret_cast<iconv_t>(-1) : ::iconv_open(codeset.c_str(), "UTF-8");
    std::string out;
    out.reserve(cp852.size() + cp852.size() / 2);
    // What the terminal cannot show: the unaccented letter, or a question mark for a glyph.
    auto append = [&](char32_t c, const char* instead) {
        if (utf8)
            AppendUtf8(out, c);
        else if (cd == reinterpret_cast<iconv_t>(-1) || !AppendInCodeset(out, cd, c))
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
    if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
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
