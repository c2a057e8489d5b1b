// DOS names on a Linux directory: case-blind lookup, opening, attributes, search and erasure.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dosfiles.h"
#include "platform/dos/dosfiles_internal.h"

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string Join(const std::string& dir, const std::string& entry) {
    if (dir.empty()) return entry;
    if (dir.back() == '/') return dir + entry;
    return dir + "/" + entry;
}

std::vector<std::string> SplitPath(const std::string& name) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

bool EndsWithExe(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    return SameIgnoringCase(tail, ".exe");
}

// A file that a directory search would list: it exists and is no directory.
bool IsSearchableFile(const std::string& name) {
    ResolvedName r;
    return ResolveDosName(name, r) == 0 && r.exists && !r.isDirectory;
}

}  // namespace

int ResolveDosName(const std::string& name, ResolvedName& out) {
    out = ResolvedName();
    if (name.find('\0') != std::string::npos) return 3;
    std::vector<std::string> parts = SplitPath(name);
    std::string dir;
    std::size_t first = 0;
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
        dir = "/";
        first = 1;
    }
    for (std::size_t i = first; i + 1 < parts.size(); ++i) {
        const std::string& comp = parts[i];
        if (comp.empty()) continue;
        if (comp == "." || comp == "..") {
            dir = Join(dir, comp);
            continue;
        }
        std::string found = FindEntry(dir, comp, true);
        if (found.empty()) return 3;
        dir = Join(dir, found);
    }
    const std::string& last = parts.back();
    if (last.empty()) return 3;  // a name that ends in a separator names no file

    std::string found = FindEntry(dir, last, false);
    struct stat st;
    bool there = !found.empty() && ::stat(Join(dir, found).c_str(), &st) == 0;
    if (!found.empty() && !there && errno == ENOENT) {
        // Gone since the folder was listed, on a clock the folder's times did not follow.
        ForgetListings();
        found = FindEntry(dir, last, false);
        there = !found.empty() && ::stat(Join(dir, found).c_str(), &st) == 0;
    }
    out.hostPath = Join(dir, found.empty() ? last : found);
    if (there) {
        out.exists = true;
        out.isDirectory = S_ISDIR(st.st_mode);
        out.isRegular = S_ISREG(st.st_mode);
        out.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    }
    return 0;
}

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

int OpenForReading(const std::string& name, int& fd) {
    ResolvedName r;
    if (int rc = ResolveDosName(name, r)) return rc;
    if (!r.exists) return 2;
    // Directories, pipes and devices are no files to read: a FIFO would block here for ever.
    if (!r.isRegular) return 5;
    int h = ::open(r.hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // A file that is there but will not open is never "not found": an I/O error is a read error.
    if (h < 0) return DosCodeForErrno(errno, 100);
    fd = h;
    return 0;
}

int OpenForWriting(const std::string& name, int& fd, Replacement& replace, std::string& createdPath) {
    ResolvedName r;
    if (int rc = ResolveDosName(name, r)) return rc;
    if (!r.exists) {
        int h = ::open(r.hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        ForgetListings();
        if (h < 0) return DosCodeForErrno(errno, 5);
        createdPath = r.hostPath;
        fd = h;
        return 0;
    }
    if (!r.isRegular) return 5;
    // Read-only is checked here, not left to the kernel, which lets root write anything.
    if (!r.ownerWritable) return 5;
    // The file is opened for writing first, untruncated: a rewrite needs exactly the rights to
    // write the file itself, however it is then done. O_NONBLOCK keeps a FIFO that took the
    // file's place from blocking the open; it is no regular file and is refused.
    int h = ::open(r.hostPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (h < 0) return DosCodeForErrno(errno, 5);
    struct stat st;
    if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(h);
        return 5;
    }
    ::fcntl(h, F_SETFL, ::fcntl(h, F_GETFL) & ~O_NONBLOCK);
    // The old contents stay whole until the new ones are complete, so that a full disk loses
    // nothing: they go to a scratch file beside the file itself (through any links), which
    // takes its place at the close. An empty file has nothing to lose and is truncated in
    // place: a reader that has it open then sees what is written, as on DOS.
    if (st.st_size > 0) {
        int temp = -1;
        int rc = OpenScratchFor(r.hostPath, st, temp, replace);
        if (rc == 0) {
            ::close(h);
            fd = temp;
            return 0;
        }
        // A replacement that could not be the same file (another owner, a second hard link, a
        // folder that takes no new entries) gives way to the rewrite in place that the rights allow.
        if (rc != kScratchNotSameFile) {
            ::close(h);
            return rc;
        }
    }
    if (::ftruncate(h, 0) != 0) {
        int err = errno;
        ::close(h);
        return DosCodeForErrno(err, 5);
    }
    fd = h;
    return 0;
}

int SetFAttr(const std::string& name, int attr) {
    if (int fault = FaultFor(FileOp::Attr, name)) return fault;
    if (name.empty()) return Failed(2, name);
    ResolvedName r;
    if (int rc = ResolveDosName(name, r)) return Failed(rc, name);
    if (!r.exists) return Failed(2, name);
    struct stat st;
    if (::stat(r.hostPath.c_str(), &st) != 0) return Failed(DosCodeForErrno(errno, 5), name);
    // Hidden and system have no Linux counterpart; archive is every file's normal state.
    mode_t mode = st.st_mode & 07777;
    if (attr & faReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(r.hostPath.c_str(), mode) != 0) return Failed(DosCodeForErrno(errno, 5), name);
    if (int rc = BkFileSaved(name)) return Failed(rc, name);
    return 0;
}

int Erase(TextFile& f) {
    if (int fault = FaultFor(FileOp::Erase, f.name)) return fault;
    if (f.name.empty()) return Failed(102, f.name);
    // Erasing a file that this variable still holds open would leave its record writing into nothing.
    if (OpenRecordOf(&f, f.slot)) return Failed(5, f.name);
    ResolvedName r;
    if (int rc = ResolveDosName(f.name, r)) return Failed(rc, f.name);
    if (!r.exists) return Failed(2, f.name);
    if (r.isDirectory || !r.ownerWritable) return Failed(5, f.name);
    const int removed = ::unlink(r.hostPath.c_str());
    ForgetListings();
    if (removed != 0) return Failed(DosCodeForErrno(errno, 5), f.name);
    if (int rc = BkFileSaved(f.name)) return Failed(rc, f.name);
    return 0;
}

std::string FSearch(const std::string& name, const std::string& dirs) {
    if (name.empty()) return std::string();
    // A Linux program carries no extension, so "kvelin.exe" is also found as "kvelin".
    auto foundAt = [](const std::string& candidate) {
        if (IsSearchableFile(candidate)) return true;
        return EndsWithExe(candidate) && IsSearchableFile(candidate.substr(0, candidate.size() - 4));
    };
    if (foundAt(name)) return name;
    std::string dir;
    for (std::size_t i = 0; i <= dirs.size(); ++i) {
        if (i < dirs.size() && dirs[i] != ';') {
            dir += dirs[i];
            continue;
        }
        if (!dir.empty()) {
            char tail = dir.back();
            std::string candidate = (tail == '\\' || tail == '/') ? dir + name : dir + "\\" + name;
            if (foundAt(candidate)) return candidate;
        }
        dir.clear();
    }
    return std::string();
}
