// The DOS file layer's host calls on Windows: binary handles that may be renamed or erased while open, as on POSIX systems.
#include "platform/dos/host_files.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "platform/dos/windows_paths.h"

namespace {

// Every opener lets others read, write, rename and erase, so that a file the program holds
// open can still be replaced by a rewrite, as on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// 100 ns ticks since 1601 become nanoseconds since 1970 (which fit an int64_t until 2262).
int64_t UnixNs(LARGE_INTEGER ticks) { return (ticks.QuadPart - 116444736000000000ll) * 100; }

int OpenHandle(const std::string& path, DWORD access, DWORD disposition, int crtFlags, int fallback, int& fd) {
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), access, kShareAll, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return DosCodeForWindowsError(::GetLastError(), fallback);
    int f = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), crtFlags | _O_BINARY);
    if (f < 0) {
        ::CloseHandle(h);
        return 4;
    }
    fd = f;
    return 0;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

bool HostRootOf(const std::string& name, std::string& root) {
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    const bool letter = name.size() >= 3 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (letter && name[1] == ':' && separator(name[2])) {
        root = name.substr(0, 2) + "/";
        return true;
    }
    if (name.empty() || !separator(name[0])) return false;
    root.assign(1, '/');  // the root of the current drive (a literal here trips a false warning of GCC 12)
    return true;
}

int HostPathFacts(const std::string& path, HostFileFacts& out) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
        return DosCodeForWindowsError(::GetLastError(), 5);
    out.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    out.isRegular = !out.isDirectory && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
    out.ownerWritable = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    out.size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    out.links = 1;
    return 0;
}

int HostOpenForReading(const std::string& path, int& fd) {
    // A file that is there but will not open is never "not found": an I/O error is a read error.
    return OpenHandle(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, 100, fd);
}

int HostCreateNew(const std::string& path, int& fd) {
    return OpenHandle(path, GENERIC_WRITE, CREATE_NEW, _O_WRONLY, 5, fd);
}

int HostOpenExistingForWriting(const std::string& path, int& fd, HostFileFacts& facts) {
    int h = -1;
    if (int rc = OpenHandle(path, GENERIC_WRITE, OPEN_EXISTING, _O_WRONLY, 5, h)) return rc;
    // A console, a pipe or a device under a file's name is no file to rewrite.
    if (::GetFileType(HandleOf(h)) != FILE_TYPE_DISK || !HostOpenFileFacts(h, facts) || !facts.isRegular) {
        ::_close(h);
        return 5;
    }
    fd = h;
    return 0;
}

int HostTruncate(int fd) { return ::_chsize_s(fd, 0) == 0 ? 0 : 5; }

bool HostOpenFileFacts(int fd, HostFileFacts& out) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(HandleOf(fd), &info)) return false;
    out.isDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    out.isRegular = !out.isDirectory;
    out.ownerWritable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    out.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    out.links = info.nNumberOfLinks;
    return true;
}

long HostRead(int fd, char* buffer, std::size_t length) {
    DWORD got = 0;
    if (!::ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(length), &got, nullptr)) return -1;
    return static_cast<long>(got);
}

long HostWrite(int fd, const char* bytes, std::size_t length) {
    DWORD put = 0;
    if (!::WriteFile(HandleOf(fd), bytes, static_cast<DWORD>(length), &put, nullptr)) return -1;
    return static_cast<long>(put);
}

void HostSeek(int fd, int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    ::SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN);
}

bool HostClose(int fd) { return ::_close(fd) == 0; }

bool HostSync(int fd) { return ::FlushFileBuffers(HandleOf(fd)) != 0; }

int HostSetReadOnly(const std::string& path, bool readOnly) {
    const std::wstring wide = WidePath(path);
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return DosCodeForWindowsError(::GetLastError(), 5);
    attributes = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileAttributesW(wide.c_str(), attributes) ? 0 : DosCodeForWindowsError(::GetLastError(), 5);
}

int HostRemove(const std::string& path) {
    return ::DeleteFileW(WidePath(path).c_str()) ? 0 : DosCodeForWindowsError(::GetLastError(), 5);
}

bool HostListFolder(const std::string& dir, const std::function<void(const char*)>& seen) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(WidePath(dir.empty() ? std::string("*") : dir + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        seen(Utf8Name(found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return true;
}

bool HostFolderStampOf(const std::string& dir, HostFolderStamp& out) {
    // A folder is opened only to read its attributes, with backup semantics (which folders need).
    HANDLE h = ::CreateFileW(WidePath(dir.empty() ? std::string(".") : dir).c_str(), FILE_READ_ATTRIBUTES,
                             kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO times;
    const bool ok = ::GetFileInformationByHandle(h, &info) &&
                    ::GetFileInformationByHandleEx(h, FileBasicInfo, &times, sizeof times);
    ::CloseHandle(h);
    if (!ok) return false;
    out.volume = info.dwVolumeSerialNumber;
    out.id = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    out.modifiedNs = UnixNs(times.LastWriteTime);
    out.changedNs = UnixNs(times.ChangeTime);
    return true;
}

int64_t HostWallClockNs() {
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    LARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = static_cast<LONG>(now.dwHighDateTime);
    return UnixNs(ticks);
}
