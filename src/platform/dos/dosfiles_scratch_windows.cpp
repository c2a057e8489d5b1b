// Scratch files of rewrites on Windows: made afresh beside the file, put in its place with MoveFileExW, removed once their process is gone.
#include <windows.h>

#include <string>

#include "platform/dos/dosfiles_internal.h"
#include "platform/dos/windows_paths.h"

namespace {

// A virus scanner may hold a file just written for a moment: the replacement is tried again
// for up to about a second before it counts as failed.
constexpr int kReplaceTries = 20;
constexpr DWORD kReplacePauseMs = 50;

// Only a process that no longer exists leaves a scratch file that nobody will finish.
bool ProcessIsGone(long pid) {
    HANDLE p = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(p, 0) == WAIT_OBJECT_0;
    ::CloseHandle(p);
    return ended;
}

// The folder part of a path ("" for none, else with its separator) and its last name.
void SplitLast(const std::string& path, std::string& dir, std::string& last) {
    const std::size_t slash = path.find_last_of("/\\");
    dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    last = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the scratch files in dir (for the file named base, or for every file when base is
// empty) whose process has ended.
void RemoveStaleScratch(const std::string& dir, const std::string& base) {
    const long self = static_cast<long>(::GetCurrentProcessId());
    HostListFolder(dir, [&](const char* name) {
        std::string of;
        long pid = 0;
        if (!ParseScratchName(name, of, pid) || pid == self) return;
        if (!base.empty() && of != base) return;
        if (ProcessIsGone(pid) && ::DeleteFileW(WidePath(dir + name).c_str())) ForgetListings();
    });
}

bool Passing(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

}  // namespace

void RemoveStaleScratchHere() { RemoveStaleScratch("", ""); }

int OpenScratchFor(const std::string& path, int, const HostFileFacts& facts, int& fd, Replacement& replace) {
    // A file with a second name would be split in two by a replacement; it is rewritten in place.
    if (facts.links != 1) return kScratchNotSameFile;
    std::string dir, base;
    SplitLast(path, dir, base);
    RemoveStaleScratch(dir, base);
    const std::string scratch = dir + ScratchName(base, static_cast<long>(::GetCurrentProcessId()));
    int h = -1;
    int rc = HostCreateNew(scratch, h);
    if (rc == 5 && ::DeleteFileW(WidePath(scratch).c_str())) {
        // Only this process makes this name: what is there was left by a run whose number this
        // one has taken over, or planted. It goes, and the name is made afresh.
        rc = HostCreateNew(scratch, h);
    }
    ForgetListings();
    // A folder that takes no new entries gives way to the rewrite in place.
    if (rc == 5) return kScratchNotSameFile;
    if (rc) return rc;
    fd = h;
    replace.dirFd = 0;
    replace.name = path;
    replace.scratch = scratch;
    return 0;
}

bool CommitScratch(int, const Replacement& r) {
    const std::wstring from = WidePath(r.scratch), to = WidePath(r.name);
    for (int i = 0; i < kReplaceTries; ++i) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        if (!Passing(::GetLastError())) return false;
        ::Sleep(kReplacePauseMs);
    }
    return false;
}

void DropScratch(const Replacement& r) { ::DeleteFileW(WidePath(r.scratch).c_str()); }

void ReleaseReplacement(Replacement& r) { r = Replacement(); }
