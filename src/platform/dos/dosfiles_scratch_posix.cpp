// Scratch files of rewrites on a POSIX system: made afresh beside the file, never a way through a link, removed once their process is gone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dosfiles_internal.h"
#include "platform/dos/errno_codes.h"

namespace {

// Only a process that no longer exists leaves a scratch file that nobody will finish.
bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The folder part of a path ("." for none) and its last name.
void SplitLast(const std::string& path, std::string& dir, std::string& last) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir.assign(1, '.');  // (a literal assigned here trips a false warning of GCC 12)
        last = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        last = path.substr(slash + 1);
    }
}

// The folder (opened) and the name in it of the file that path leads to through any links,
// found one link at a time from the folder of the one before, as the kernel follows them:
// never as one whole path, which in a deep folder could be longer than the system takes.
// The folders are opened only to be searched, which needs no right to list them.
// 0, or a DOS code.
int FollowLinks(const std::string& path, int& dirFd, std::string& base) {
    constexpr int kMostLinks = 40;  // as many as the kernel follows before it says ELOOP
    std::string dir;
    SplitLast(path, dir, base);
    int at = ::openat(AT_FDCWD, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int hops = 0; at >= 0; ++hops) {
        std::vector<char> target(4096);
        ssize_t n = ::readlinkat(at, base.c_str(), target.data(), target.size());
        if (n < 0 && errno == EINVAL) {
            dirFd = at;
            return 0;  // no link: this is the file itself
        }
        const int err = n < 0 ? errno : (hops >= kMostLinks ? ELOOP : static_cast<std::size_t>(n) >= target.size() ? ENAMETOOLONG : 0);
        if (err) {
            ::close(at);
            return DosCodeForErrno(err, 5);
        }
        SplitLast(std::string(target.data(), static_cast<std::size_t>(n)), dir, base);
        int next = ::openat(at, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    return DosCodeForErrno(errno, 5);
}

// Removes the scratch files in the folder dirFd (for the file named base, or for every file
// when base is empty) whose process has ended.
void RemoveStaleScratch(int dirFd, const std::string& base) {
    // A listing needs a descriptor of its own, which closedir closes.
    int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return;
    }
    const long self = static_cast<long>(::getpid());
    while (struct dirent* e = ::readdir(d)) {
        std::string of;
        long pid = 0;
        if (!ParseScratchName(e->d_name, of, pid) || pid == self) continue;
        if (!base.empty() && of != base) continue;
        // unlinkat removes a link itself, never what it points to.
        if (ProcessIsGone(pid)) {
            ::unlinkat(dirFd, e->d_name, 0);
            ForgetListings();
        }
    }
    ::closedir(d);
}

}  // namespace

void RemoveStaleScratchHere() { RemoveStaleScratch(AT_FDCWD, ""); }

int OpenScratchFor(const std::string& path, int fileFd, const HostFileFacts& facts, int& fd, Replacement& replace) {
    // A file with a second name would be split in two by a replacement; it is rewritten in place.
    if (facts.links != 1) return kScratchNotSameFile;
    struct stat st;
    if (::fstat(fileFd, &st) != 0) return kScratchNotSameFile;
    // Through links to the file itself, so that the link stays and its target gets the contents.
    int dir = -1;
    std::string base;
    if (int rc = FollowLinks(path, dir, base)) return rc;
    RemoveStaleScratch(dir, base);

    const std::string scratch = ScratchName(base, static_cast<long>(::getpid()));
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int h = ::openat(dir, scratch.c_str(), flags, 0600);
    if (h < 0 && errno == EEXIST) {
        // Only this process makes this name: what is there was left by a run whose number this
        // one has taken over, or planted. It goes (a link itself, not its target), and the name
        // is made afresh.
        ::unlinkat(dir, scratch.c_str(), 0);
        h = ::openat(dir, scratch.c_str(), flags, 0600);
    }
    ForgetListings();
    if (h < 0) {
        const int err = errno;
        ::close(dir);
        if (err == EACCES || err == EPERM) return kScratchNotSameFile;
        return DosCodeForErrno(err, 5);
    }
    // The replacement must be the same file as far as anybody can tell: owner, group and mode.
    struct stat made;
    bool same = ::fstat(h, &made) == 0;
    if (same && (made.st_uid != st.st_uid || made.st_gid != st.st_gid))
        same = ::fchown(h, st.st_uid, st.st_gid) == 0;
    if (same) same = ::fchmod(h, st.st_mode & 07777) == 0;
    if (!same) {
        ::close(h);
        ::unlinkat(dir, scratch.c_str(), 0);
        ::close(dir);
        return kScratchNotSameFile;
    }
    fd = h;
    replace.dirFd = dir;
    replace.name = base;
    replace.scratch = scratch;
    return 0;
}

bool CommitScratch(int, const Replacement& r) {
    return ::renameat(r.dirFd, r.scratch.c_str(), r.dirFd, r.name.c_str()) == 0;
}

void DropScratch(const Replacement& r) { ::unlinkat(r.dirFd, r.scratch.c_str(), 0); }

void ReleaseReplacement(Replacement& r) {
    ::close(r.dirFd);
    r = Replacement();
}
