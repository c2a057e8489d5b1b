// Snapshots as files on a POSIX system: a scratch file of the program's own, published under the first free number without replacing anything.
#include "platform/sdl/sdl_snapshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>


namespace {

std::string SnapshotName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "snimek%03d.png", n);
    return name;
}

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

constexpr int kFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// A scratch name that nothing has yet: made afresh, never opened through a link or a FIFO that
// somebody put there (those stay as they are); -1 with error when none could be made.
int OpenScratch(std::string& part, std::string& error) {
    for (int n = 0; n < 100; ++n) {
        part = ".snimek-" + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".part";
        int fd = ::open(part.c_str(), kFileFlags, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = Reason("cannot write a snapshot in this directory", errno);
            return -1;
        }
    }
    error = "cannot write a snapshot in this directory: every scratch name is taken";
    return -1;
}

// Copies the scratch file into a name just made; false (and the name removed) when it fails.
bool CopyInto(const std::string& part, int to, int& err) {
    int from = ::open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0) {
        err = errno;
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(to, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else done += w;
        }
        if (!ok) break;
    }
    if (!ok) err = errno ? errno : EIO;
    ::close(from);
    return ok;
}

// The ways to give the scratch file a final name that never replace a file already there, best first.
enum class Publish { Link, RenameNoReplace, CreateAndCopy };

// Errors that say "this file system cannot do it this way", not "this name is no good".
bool NotSupported(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL || err == EMLINK; }

// Gives the scratch file the name that way: 0, or the error (EEXIST: the name is taken).
int PublishAs(Publish way, const std::string& part, const std::string& name) {
    if (way == Publish::Link) return ::link(part.c_str(), name.c_str()) == 0 ? 0 : errno;
    if (way == Publish::RenameNoReplace)
        return ::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    int to = ::open(name.c_str(), kFileFlags, 0666);
    if (to < 0) return errno;
    int err = 0;
    bool ok = CopyInto(part, to, err);
    ok = ::fsync(to) == 0 && ok;
    if (!ok && !err) err = errno ? errno : EIO;
    ok = ::close(to) == 0 && ok;
    if (ok) return 0;
    ::unlink(name.c_str());
    return err ? err : EIO;
}

}  // namespace

std::string PublishSnapshot(const std::string& png, std::string& error) {
    // The picture is written whole under a name of its own first: a half-written or an older
    // snapshot is never taken for a new one.
    std::string part;
    int fd = OpenScratch(part, error);
    if (fd < 0) return "";
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        error = Reason("cannot write a snapshot in this directory", errno);
        ::close(fd);
        ::unlink(part.c_str());
        return "";
    }
    errno = 0;
    bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    written = std::fflush(f) == 0 && written;
    written = ::fsync(::fileno(f)) == 0 && written;
    const int writeErr = errno ? errno : EIO;
    written = std::fclose(f) == 0 && written;
    if (!written) {
        error = Reason("cannot write a snapshot in this directory", writeErr);
        ::unlink(part.c_str());
        return "";
    }

    // A hard link is the one way that never shows a name half-written; FAT sticks and some
    // network shares have none, and some of those cannot rename without replacing either.
    Publish way = Publish::Link;
    std::string saved;
    for (int n = 1; n <= 999 && saved.empty() && error.empty();) {
        const std::string name = SnapshotName(n);
        const int err = PublishAs(way, part, name);
        if (err == 0) {
            saved = name;
        } else if (err == EEXIST) {
            ++n;
        } else if (way != Publish::CreateAndCopy && NotSupported(err)) {
            way = way == Publish::Link ? Publish::RenameNoReplace : Publish::CreateAndCopy;
        } else {
            error = Reason("cannot save the snapshot as " + name, err);
        }
    }
    ::unlink(part.c_str());  // after a rename nothing is left there, which is no fault
    if (saved.empty() && error.empty()) error = "no free snapshot name in this directory (snimek001.png to snimek999.png are taken)";
    return saved;
}
