// The DOS file layer's host calls on a POSIX system (Linux, and the page's file system).
#include "platform/dos/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/errno_codes.h"

namespace {

void FactsOf(const struct stat& st, HostFileFacts& out) {
    out.isDirectory = S_ISDIR(st.st_mode);
    out.isRegular = S_ISREG(st.st_mode);
    // Only the owner's write bit counts, whoever runs the program: mode 0644 is writable, 0444 is
    // read-only.
    out.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    out.size = static_cast<int64_t>(st.st_size);
    out.links = static_cast<unsigned>(st.st_nlink);
}

// The cast comes before the multiplication so that it is done in 64 bits; 2 s and 5 ns give
// 2000000005.
int64_t Ns(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000ll + t.tv_nsec; }

}  // namespace

bool HostRootOf(const std::string& name, std::string& root) {
    // A DOS backslash counts as a root too; on false, root keeps its old value.
    if (name.empty() || (name[0] != '/' && name[0] != '\\')) return false;
    root.assign(1, '/');  // (a literal assigned here trips a false warning of GCC 12)
    return true;
}

int HostPathFacts(const std::string& path, HostFileFacts& out) {
    struct stat st;
    // stat follows symbolic links, so the facts are the target's, and a link to nothing gives 2.
    if (::stat(path.c_str(), &st) != 0) return DosCodeForErrno(errno, 5);
    FactsOf(st, out);
    return 0;
}

int HostOpenForReading(const std::string& path, int& fd) {
    int h = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // A file that is there but will not open is never "not found": an I/O error is a read error.
    if (h < 0) return DosCodeForErrno(errno, 100);
    fd = h;
    return 0;
}

int HostCreateNew(const std::string& path, int& fd) {
    // O_CREAT with O_EXCL checks and creates in one step, so no other process can slip a file in
    // between; EEXIST then becomes 5.
    int h = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (h < 0) return DosCodeForErrno(errno, 5);
    fd = h;
    return 0;
}

int HostOpenExistingForWriting(const std::string& path, int& fd, HostFileFacts& facts) {
    // O_NONBLOCK keeps a FIFO that took the file's place from blocking the open; it is no
    // regular file and is refused.
    int h = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A FIFO with no reader fails here with ENXIO, which the fallback turns into 5.
    if (h < 0) return DosCodeForErrno(errno, 5);
    struct stat st;
    // The check is on the open descriptor, not the path, so it holds for the very file that will
    // be written.
    if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(h);
        return 5;
    }
    ::fcntl(h, F_SETFL, ::fcntl(h, F_GETFL) & ~O_NONBLOCK);
    FactsOf(st, facts);
    fd = h;
    return 0;
}

int HostTruncate(int fd) { return ::ftruncate(fd, 0) == 0 ? 0 : DosCodeForErrno(errno, 5); }

bool HostOpenFileFacts(int fd, HostFileFacts& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    FactsOf(st, out);
    return true;
}

long HostRead(int fd, char* buffer, std::size_t length) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, length);
    } while (n < 0 && errno == EINTR);
    // 0 means end of data, and a count below length is possible.
    return static_cast<long>(n);
}

long HostWrite(int fd, const char* bytes, std::size_t length) {
    ssize_t n;
    do {
        n = ::write(fd, bytes, length);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

void HostSeek(int fd, int64_t position) { ::lseek(fd, static_cast<off_t>(position), SEEK_SET); }

// On Linux the descriptor is already released when close reports EINTR; a second close could hit a
// descriptor opened since.
bool HostClose(int fd) { return ::close(fd) == 0 || errno == EINTR; }

bool HostSync(int fd) { return ::fsync(fd) == 0; }

int HostSetReadOnly(const std::string& path, bool readOnly) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return DosCodeForErrno(errno, 5);
    // Drops the file type bits and keeps the permissions, which chmod takes.
    mode_t mode = st.st_mode & 07777;
    // Setting clears all three write bits but clearing restores only the owner's: 0664 becomes
    // 0444, then 0644.
    if (readOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return ::chmod(path.c_str(), mode) == 0 ? 0 : DosCodeForErrno(errno, 5);
}

// unlink goes by the folder's permissions, so a file's own read-only mode does not stop it.
int HostRemove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : DosCodeForErrno(errno, 5); }

bool HostListFolder(const std::string& dir, const std::function<void(const char*)>& seen) {
    // The names passed on include "." and "..", in no particular order.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    while (struct dirent* e = ::readdir(d)) seen(e->d_name);
    ::closedir(d);
    return true;
}

bool HostFolderStampOf(const std::string& dir, HostFolderStamp& out) {
    struct stat st;
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
    // Inode numbers are unique only within one device, so both are needed to identify the folder.
    out.volume = static_cast<uint64_t>(st.st_dev);
    out.id = static_cast<uint64_t>(st.st_ino);
    out.modifiedNs = Ns(st.st_mtim);
    out.changedNs = Ns(st.st_ctim);
    return true;
}

int64_t HostWallClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now);
}
