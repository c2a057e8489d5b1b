// The terminal's side on a POSIX system: its locale's code page through iconv, and whether standard output is one.
#include "platform/host/terminal.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp852.h"

struct CodesetWriter {
    iconv_t cd;
};

CodesetWriter* OpenCodesetWriter(const std::string& codeset) {
    iconv_t cd = ::iconv_open(codeset.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return new CodesetWriter{cd};
}

void CloseCodesetWriter(CodesetWriter* w) {
    ::iconv_close(w->cd);
    delete w;
}

// One character in the terminal's own code page, through iconv; false where it has none.
bool AppendInCodeset(std::string& out, CodesetWriter* w, char32_t c) {
    iconv_t cd = w->cd;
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

bool StdoutIsTerminal() {
    static const bool tty = [] {
        if (!::isatty(STDOUT_FILENO)) return false;
        const char* term = std::getenv("TERM");
        return !(term && std::strcmp(term, "dumb") == 0);
    }();
    return tty;
}

void WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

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

