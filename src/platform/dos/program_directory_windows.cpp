// One run per directory on Windows: a named mutex for the directory's full path, held until the process ends.
#include "platform/dos/program_directory.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/system.h"

namespace {

// The mutex's name: the folder's full path with its case folded (Windows names are blind to
// it), hashed, since a kernel object's name may not hold the path's backslashes.
std::wstring MutexName() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (n >= path.size()) {
        path.resize(n);
        n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    }
    path.resize(n);
    if (!path.empty()) ::CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (wchar_t c : path) {
        hash ^= static_cast<uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\Kvelinada-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

void HoldProgramDirectory() {
    // Two runs would share the settings, the high score and the game record, and each start
    // replaces the run log; the later start is turned away instead. The mutex goes with the
    // process, however it ends, so none is left behind by a killed run.
    HANDLE held = ::CreateMutexW(nullptr, FALSE, MutexName().c_str());
    if (held && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ConWriteLn("Program Kvelinada jiz v tomto adresari bezi !!!");
        Halt(1);
    }
    // No mutex to be had cannot tell; the run goes on as it always did.
    RemoveStaleScratchHere();
}
