// POSIX errors as DOS codes.
#include "platform/dos/errno_codes.h"

#include <cerrno>

// Both handle limits, the process's own and the system's, give 4; an unlisted error such as EIO
// takes the caller's fallback.
int DosCodeForErrno(int err, int fallback) {
    switch (err) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ETXTBSY: return 5;
        default: return fallback;
    }
}
