// The terminal's side on Windows: a console gets the text as UTF-16 with its colours as escapes, anything else the bytes.
#include "platform/host/terminal_output.h"

#include <windows.h>
#include <io.h>

#include "platform/host/terminal.h"

// The console takes every character: no code page of its own is needed.
CodesetWriter* OpenCodesetWriter(const std::string&) { return nullptr; }
void CloseCodesetWriter(CodesetWriter*) {}
bool AppendInCodeset(std::string&, CodesetWriter*, char32_t) { return false; }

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
