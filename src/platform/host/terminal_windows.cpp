// The terminal's side on Windows: a console gets the text as UTF-16 with its colours as escapes, anything else the bytes.
#include "platform/host/terminal.h"

#include <windows.h>
#include <io.h>


// A code page by the name the C library of a POSIX system gives it; the console itself takes
// every character, so these serve the text written for a terminal of another system.
struct CodesetWriter {
    UINT codePage;
};

namespace {

struct NamedCodePage {
    const char* name;
    UINT codePage;
};
constexpr NamedCodePage kCodePages[] = {
    {"ANSI_X3.4-1968", 20127}, {"ASCII", 20127},      {"US-ASCII", 20127},   {"ISO-8859-1", 28591},
    {"ISO-8859-2", 28592},     {"CP852", 852},        {"CP1250", 1250},      {"WINDOWS-1250", 1250},
};

}  // namespace

CodesetWriter* OpenCodesetWriter(const std::string& codeset) {
    for (const NamedCodePage& n : kCodePages)
        if (::lstrcmpiA(n.name, codeset.c_str()) == 0) return new CodesetWriter{n.codePage};
    return nullptr;
}

void CloseCodesetWriter(CodesetWriter* w) { delete w; }

bool AppendInCodeset(std::string& out, CodesetWriter* w, char32_t c) {
    if (c > 0xFFFF) return false;
    const wchar_t wide = static_cast<wchar_t>(c);
    char buf[8];
    BOOL lost = FALSE;
    // No nearest letter: a character the code page lacks is none of its own.
    const int n = ::WideCharToMultiByte(w->codePage, WC_NO_BEST_FIT_CHARS, &wide, 1, buf, sizeof buf, nullptr, &lost);
    if (n <= 0 || lost) return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
}

bool StdoutIsTerminal() {
    static const bool console = [] {
        HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        if (!::GetConsoleMode(out, &mode)) return false;
        // The colours are ANSI escapes, which a console reads once asked to.
        ::SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        return true;
    }();
    return console;
}

void WriteAll(const std::string& bytes) {
    HANDLE out = reinterpret_cast<HANDLE>(::_get_osfhandle(1));
    if (out == INVALID_HANDLE_VALUE || bytes.empty()) return;
    if (StdoutIsTerminal()) {
        // TerminalText gave UTF-8 for the console: as UTF-16 it shows whatever its font has.
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
        DWORD written = 0;
        ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!::WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) || n == 0) return;
        done += n;
    }
}

std::string TerminalCodeset() { return "UTF-8"; }
