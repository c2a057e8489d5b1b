// The standard streams on Windows: binary, as the files are, and the console a program without one was started from.
#include "platform/host/standard_streams.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace {

bool Usable(DWORD which) {
    HANDLE h = ::GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE;
}

}  // namespace

void OpenClosedStandardStreams() {
    // A window program started from a console has no streams of its own: it writes into the
    // console it was started from (--help, --version, a run-time error), where there is one.
    if (!Usable(STD_OUTPUT_HANDLE) && !Usable(STD_ERROR_HANDLE) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* ignored;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
    // Whatever is still missing reads the end of the data and takes writes into nothing.
    FILE* ignored;
    if (::_fileno(stdin) < 0 || ::_get_osfhandle(0) == -1) freopen_s(&ignored, "NUL", "r", stdin);
    if (::_fileno(stdout) < 0 || ::_get_osfhandle(1) == -1) freopen_s(&ignored, "NUL", "w", stdout);
    if (::_fileno(stderr) < 0 || ::_get_osfhandle(2) == -1) freopen_s(&ignored, "NUL", "w", stderr);
    // The console's text is CP852 bytes with CR LF already in them: no translation.
    for (FILE* f : {stdin, stdout, stderr}) ::_setmode(::_fileno(f), _O_BINARY);
}
