// DOS names on the host's folders: case-blind lookup, opening, attributes, search and erasure.
#include <cstring>
#include <vector>

#include "platform/dosfiles.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/dos/host_files.h"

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
    // The root's own part ("" before a leading separator, or a drive) is not looked up.
    if (HostRootOf(name, dir)) first = 1;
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
    HostFileFacts facts;
    int looked = found.empty() ? 2 : HostPathFacts(Join(dir, found), facts);
    if (!found.empty() && looked == 2) {
        // Gone since the folder was listed, on a clock the folder's times did not follow.
        ForgetListings();
        found = FindEntry(dir, last, false);
        looked = found.empty() ? 2 : HostPathFacts(Join(dir, found), facts);
    }
    out.hostPath = Join(dir, found.empty() ? last : found);
    if (looked == 0) {
        out.exists = true;
        out.isDirectory = facts.isDirectory;
        out.isRegular = facts.isRegular;
        out.ownerWritable = facts.ownerWritable;
    }
    return 0;
}

int OpenForReading(const std::string& name, int& fd) {
    ResolvedName r;
    if (int rc = ResolveDosName(name, r)) return rc;
    if (!r.exists) return 2;
    // Directories, pipes and devices are no files to read: a FIFO would block here for ever.
    if (!r.isRegular) return 5;
    return HostOpenForReading(r.hostPath, fd);
}

int OpenForWriting(const std::string& name, int& fd, Replacement& replace, std::string& hostPath, bool& created) {
    ResolvedName r;
    if (int rc = ResolveDosName(name, r)) return rc;
    hostPath = r.hostPath;
    if (!r.exists) {
        int h = -1;
        const int rc = HostCreateNew(r.hostPath, h);
        ForgetListings();
        if (rc) return rc;
        created = true;
        fd = h;
        return 0;
    }
    if (!r.isRegular) return 5;
    // Read-only is checked here, not left to the kernel, which lets root write anything.
    if (!r.ownerWritable) return 5;
    // The file is opened for writing first, untruncated: a rewrite needs exactly the rights to
    // write the file itself, however it is then done. Whatever took the file's place since it
    // was looked at and is no regular file is refused.
    int h = -1;
    HostFileFacts facts;
    if (int rc = HostOpenExistingForWriting(r.hostPath, h, facts)) return rc;
    // The old contents stay whole until the new ones are complete, so that a full disk loses
    // nothing: they go to a scratch file beside the file itself (through any links), which
    // takes its place at the close. An empty file has nothing to lose and is truncated in
    // place: a reader that has it open then sees what is written, as on DOS.
    if (facts.size > 0) {
        int temp = -1;
        int rc = OpenScratchFor(r.hostPath, h, facts, temp, replace);
        if (rc == 0) {
            HostClose(h);
            fd = temp;
            return 0;
        }
        // A replacement that could not be the same file (another owner, a second hard link, a
        // folder that takes no new entries) gives way to the rewrite in place that the rights allow.
        if (rc != kScratchNotSameFile) {
            HostClose(h);
            return rc;
        }
    }
    if (int rc = HostTruncate(h)) {
        HostClose(h);
        return rc;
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
    // Hidden and system are not the program's to set; archive is every file's normal state.
    if (int rc = HostSetReadOnly(r.hostPath, (attr & faReadOnly) != 0)) return Failed(rc, name);
    if (int rc = BkFileSaved(FileOp::Attr, r.hostPath)) return Failed(rc, name);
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
    const int removed = HostRemove(r.hostPath);
    ForgetListings();
    if (removed != 0) return Failed(removed, f.name);
    if (int rc = BkFileSaved(FileOp::Erase, r.hostPath)) return Failed(rc, f.name);
    return 0;
}

std::string FSearch(const std::string& name, const std::string& dirs) {
    if (name.empty()) return std::string();
    // A program built for Linux carries no extension, so "kvelin.exe" is also found as "kvelin".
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
