// Closed standard streams are opened on /dev/null before the program opens any file of its own.
#include "platform/host/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenClosedStandardStreams() {
    // In ascending order, so that each open takes the lowest free number: the one being filled.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int fresh = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (fresh < 0) {
            // No /dev/null (a bare chroot): a pipe with its other end closed holds the number
            // as well; reads find the end of the data, writes fail with nothing written.
            int p[2];
            if (pipe(p) != 0) continue;
            close(fd == 0 ? p[1] : p[0]);
            fresh = fd == 0 ? p[0] : p[1];
        }
        if (fresh != fd) {
            dup2(fresh, fd);
            close(fresh);
        }
    }
}
