// One run per directory on a POSIX system: an exclusive lock on the directory itself, held until the process ends.
#include "platform/dos/program_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/system.h"

void HoldProgramDirectory() {
    // The lock is on the directory, so no file is made for it and none is left by a killed run.
    // Two runs would share the settings, the high score and the game record, and each start
    // replaces the run log; the later start is turned away instead. The program runs once per
    // process, and the lock lasts while its descriptor stays open: to the process's end.
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;  // a directory that cannot be read gives its own errors later
    if (::flock(dir, LOCK_EX | LOCK_NB) != 0) {
        ::close(dir);
        if (errno == EWOULDBLOCK) {
            ConWriteLn("Program Kvelinada jiz v tomto adresari bezi !!!");
            Halt(1);
        }
        // A file system without locks cannot tell; the run goes on as it always did.
    }
    RemoveStaleScratchHere();
}
