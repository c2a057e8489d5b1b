// One run per directory: an exclusive lock on the directory itself, held until the process ends.
#include "platform/dos/program_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/system.h"

namespace {

// The open directory whose lock this process holds (-1 none); the lock goes with the process.
int heldDirectory = -1;
dev_t heldDevice = 0;
ino_t heldInode = 0;

}  // namespace

void HoldProgramDirectory() {
    // The lock is on the directory, so no file is made for it and none is left by a killed run.
    // Two runs would share the settings, the high score and the game record, and each start
    // replaces the run log; the later start is turned away instead.
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;  // a directory that cannot be read gives its own errors later
    struct stat st;
    if (::fstat(dir, &st) != 0 || (heldDirectory >= 0 && st.st_dev == heldDevice && st.st_ino == heldInode)) {
        ::close(dir);
        return;
    }
    int rc;
    do {
        rc = ::flock(dir, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(dir);
        ConWriteLn("Program Kvelinada jiz v tomto adresari bezi !!!");
        Halt(1);
    }
    if (rc == 0) {
        if (heldDirectory >= 0) ::close(heldDirectory);
        heldDirectory = dir;
        heldDevice = st.st_dev;
        heldInode = st.st_ino;
    } else {
        ::close(dir);  // a file system without locks cannot tell; the run goes on as it always did
    }
    RemoveStaleScratch(".", "");
}
