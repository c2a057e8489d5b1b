// Snapshots as files on Windows: a scratch file of the program's own, published under the first free number without replacing anything.
#include "platform/sdl/sdl_snapshot_file.h"

#include <windows.h>

#include <cstdio>


namespace {

std::wstring SnapshotName(int n) {
    wchar_t name[32];
    std::swprintf(name, 32, L"snimek%03d.png", n);
    return name;
}

std::string Reason(const std::string& what, DWORD error) { return what + ": Windows error " + std::to_string(error); }

// Writes the bytes into a name made new; false (nothing left there) when it fails.
bool WriteNew(const std::wstring& name, const std::string& bytes, DWORD& error) {
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return false;
    }
    DWORD written = 0;
    bool ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    ok = ::FlushFileBuffers(h) && ok;
    if (!ok) error = ::GetLastError();
    ::CloseHandle(h);
    if (!ok) ::DeleteFileW(name.c_str());
    return ok;
}

}  // namespace

std::string PublishSnapshot(const std::string& png, std::string& error) {
    // The picture is written whole under a name of its own first, then gets its number by a
    // move that never replaces: a half-written or an older snapshot is never taken for a new one.
    const std::wstring part = L".snimek-" + std::to_wstring(::GetCurrentProcessId()) + L".part";
    ::DeleteFileW(part.c_str());
    DWORD err = 0;
    if (!WriteNew(part, png, err)) {
        error = Reason("cannot write a snapshot in this directory", err);
        return "";
    }
    for (int n = 1; n <= 999; ++n) {
        const std::wstring name = SnapshotName(n);
        if (::MoveFileExW(part.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) {
            char saved[32];
            std::snprintf(saved, sizeof saved, "snimek%03d.png", n);
            return saved;
        }
        err = ::GetLastError();
        if (err != ERROR_ALREADY_EXISTS && err != ERROR_FILE_EXISTS) {
            ::DeleteFileW(part.c_str());
            char failed[32];
            std::snprintf(failed, sizeof failed, "snimek%03d.png", n);
            error = Reason(std::string("cannot save the snapshot as ") + failed, err);
            return "";
        }
    }
    ::DeleteFileW(part.c_str());
    error = "no free snapshot name in this directory (snimek001.png to snimek999.png are taken)";
    return "";
}
