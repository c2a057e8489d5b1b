// On Windows a rename does not replace: MoveFileExW does, with a short wait for a virus scanner that holds a new file.
#include "platform/host/replace_file.h"

#include <windows.h>

#include <cerrno>

namespace {

std::wstring Wide(const std::string& utf8) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

}  // namespace

bool ReplaceFileWith(const std::string& from, const std::string& to) {
    const std::wstring a = Wide(from), b = Wide(to);
    for (int i = 0; i < 20; ++i) {
        if (::MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        ::Sleep(50);
    }
    // A folder in the target's place is what it is on POSIX systems.
    const DWORD there = ::GetFileAttributesW(b.c_str());
    errno = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EACCES;
    return false;
}
