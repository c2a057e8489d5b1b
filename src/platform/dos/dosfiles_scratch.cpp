// Scratch files of rewrites: named for this process, made afresh, never a way through a link, removed once their process is gone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dos/dosfiles_internal.h"

namespace {

// A scratch file is ".~<name>.<process number>.new" beside the file <name>.
const std::string kScratchHead = ".~";
const std::string kScratchTail = ".new";

std::string ScratchName(const std::string& base, long pid) {
    return kScratchHead + base + "." + std::to_string(pid) + kScratchTail;
}

// The file's name and process number of a scratch file's name; false for any other name.
bool ParseScratchName(const std::string& entry, std::string& base, long& pid) {
    const std::size_t head = kScratchHead.size(), tail = kScratchTail.size();
    if (entry.size() <= head + tail + 2 || entry.compare(0, head, kScratchHead) != 0 ||
        entry.compare(entry.size() - tail, tail, kScratchTail) != 0)
        return false;
    const std::string middle = entry.substr(head, entry.size() - head - tail);
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size()) return false;
    const std::string digits = middle.substr(dot + 1);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    base = middle.substr(0, dot);
    pid = std::strtol(digits.c_str(), nullptr, 10);
    return pid > 0;
}

// Only a process that no longer exists leaves a scratch file that nobody will finish.
bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

void RemoveStaleScratch(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    const long self = static_cast<long>(::getpid());
    while (struct dirent* e = ::readdir(d)) {
        std::string of;
        long pid = 0;
        if (!ParseScratchName(e->d_name, of, pid) || pid == self) continue;
        if (!base.empty() && of != base) continue;
        // unlinkat removes a link itself, never what it points to.
        if (ProcessIsGone(pid)) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

int OpenScratchFor(const std::string& path, const struct stat& st, int& fd, std::string& realPath,
                   std::string& scratchPath) {
    // A file with a second name would be split in two by a replacement; it is rewritten in place.
    if (st.st_nlink != 1) return kScratchNotSameFile;
    // Through links to the file itself, so that the link stays and its target gets the contents.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return DosCodeForErrno(errno, 5);
    realPath = real;
    std::free(real);
    const std::size_t slash = realPath.rfind('/');
    const std::string dir = realPath.substr(0, slash + 1);
    const std::string base = realPath.substr(slash + 1);
    RemoveStaleScratch(dir, base);

    const std::string scratch = dir + ScratchName(base, static_cast<long>(::getpid()));
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int h = ::open(scratch.c_str(), flags, 0600);
    if (h < 0 && errno == EEXIST) {
        // Only this process makes this name: what is there was left by a run whose number this
        // one has taken over, or planted. It goes (a link itself, not its target), and the name
        // is made afresh.
        ::unlink(scratch.c_str());
        h = ::open(scratch.c_str(), flags, 0600);
    }
    if (h < 0) {
        const int err = errno;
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
        ::unlink(scratch.c_str());
        return kScratchNotSameFile;
    }
    fd = h;
    scratchPath = scratch;
    return 0;
}
