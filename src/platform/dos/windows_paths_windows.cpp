// Names between UTF-8 and Windows's UTF-16, and Windows's errors as DOS codes.
#include "platform/dos/windows_paths.h"

#include <windows.h>

std::wstring WidePath(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // The first call only measures. The length is passed explicitly, so n counts no terminating
    // zero: the two bytes of "é" give n = 1, and the string is made exactly that long.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // Bytes that are no UTF-8 (a CP852 name) are taken one character each.
    if (n <= 0) return std::wstring(utf8.begin(), utf8.end());
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8Name(const wchar_t* wide) {
    // With -1 as length the input must end in a zero, and n counts that zero too: "é" gives 3, an
    // empty name 1, a failure 0.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    // Sized without the zero, which the second call writes over the string's own terminator.
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    return out;
}

int DosCodeForWindowsError(unsigned long error, int fallback) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return 2;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return 3;
        case ERROR_TOO_MANY_OPEN_FILES: return 4;
        // Locked, already existing and write-protected files all share DOS's access denied.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
        case ERROR_WRITE_PROTECT: return 5;
        default: return static_cast<int>(fallback);
    }
}
