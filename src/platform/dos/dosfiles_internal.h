// What the DOS file code shares between its source files: the open-file table, names, failures.
// Only the files of src/platform/dos include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/dosfiles.h"
#include "platform/dos/host_files.h"

enum class OpenMode { Input, Output, Bytes };

// A rewrite's scratch file and the file it replaces. On POSIX systems by their names in the
// folder that holds both (a descriptor): a path from the current directory or the root could
// pass the system's limit where the folder's own names never do; on Windows, whose folders
// cannot be held that way, by their paths (and dirFd 0). -1 when there is no replacement.
struct Replacement {
    int dirFd = -1;
    std::string name;     // the file replaced
    std::string scratch;  // the new contents
};

// One open file. The owner pointer ties the record to the file variable that opened it,
// so a stale slot number in a copied or reused variable reads as "not open" instead of
// reaching somebody else's file.
struct OpenFileRecord {
    bool used = false;
    const void* owner = nullptr;
    int fd = -1;
    OpenMode mode = OpenMode::Input;
    std::string name;  // as the program named it, for failure reports

    // Reading: a window of the file; inBase is the file offset of inBuf[0].
    char* inBuf = nullptr;
    std::size_t inPos = 0;
    std::size_t inLen = 0;
    int64_t inBase = 0;

    // Writing: what has not reached the file yet.
    std::string outBuf;
    // An existing file that is rewritten keeps its old contents until the new ones are
    // complete: they go to a scratch file, which takes the file's place when it is closed. A
    // write that failed on the way means the old file stays.
    Replacement replace;
    bool writeFailed = false;
    // Writing: the file under its own name, as the host names it (a rewrite's scratch file
    // takes that name at the close), which the backend is told of as it changes.
    std::string hostPath;
    // The file was created by this rewrite: when the program ends abnormally after a failed
    // write and nothing has reached the file, it is removed rather than left empty for the next run.
    bool created = false;
};

// DOS had a handful of handles for the program; more than this at once is "too many open files".
constexpr int kMaxOpenFiles = 15;
constexpr std::size_t kFileBufferSize = 4096;

extern OpenFileRecord openFiles[kMaxOpenFiles];

// The record that this variable opened, or nullptr when the variable is not open.
OpenFileRecord* OpenRecordOf(const void* owner, int slot);
// A free slot, or -1.
int FreeSlot();
// Takes a freshly opened descriptor into the slot; returns the slot.
int TakeSlot(int slot, const void* owner, int fd, OpenMode mode, const std::string& name);
// Gives the slot back and closes its descriptor; false when the close itself failed.
bool ReleaseSlot(OpenFileRecord& rec);
// Writes out the buffer of an output file; 0 or 101. What could not be written stays buffered.
int FlushOutput(OpenFileRecord& rec);

// Remembers the name for the run-time error report and returns the code.
int Failed(int code, const std::string& name);
// The simulated PC's injected fault for this operation (remembered as a failure), or 0.
int FaultFor(FileOp op, const std::string& name);

// A DOS name resolved in the current directory with letter case ignored.
struct ResolvedName {
    std::string hostPath;  // the entry found, or where a new one would go
    bool exists = false;
    bool isDirectory = false;
    bool isRegular = false;
    bool ownerWritable = false;  // the read-only attribute is the owner-write bit
};
// 0, or 3 when a directory on the way is missing; a missing last entry is not a failure here.
int ResolveDosName(const std::string& name, ResolvedName& out);

// The entry of dir ("" for the current one) that the DOS name component means: of the entries
// that match it with A-Z folded, the first in byte order (with wantDirectory, of those that are
// directories). Empty when there is none. The folder's listing is read again only when the
// folder may have changed since (dosfiles_listing.cpp).
std::string FindEntry(const std::string& dir, const std::string& component, bool wantDirectory);
// The program made, removed or renamed an entry: every folder's listing is read afresh.
void ForgetListings();
// How many folder listings have been read, for the tests and the benchmark.
long FolderListingsRead();

// Opens an existing regular file for reading: 0 and fd, or 2, 3, 5.
int OpenForReading(const std::string& name, int& fd);
// Creates the file, or for an entry that matches it in any case opens a sibling scratch file
// that replaces it at close (replace set, else left without a folder), or opens the entry
// itself truncated where a replacement could not be the same file: 0 and fd, with hostPath the
// file under its own name (created when it was made now), or 3, 5.
int OpenForWriting(const std::string& name, int& fd, Replacement& replace, std::string& hostPath, bool& created);
// The open rules of every kind of file variable (text or bytes): an injected fault first, a
// name, the variable closed first when it is open (writing out what it holds), a free
// handle, then the file itself, for reading or (Output) for writing. 0, or the DOS code.
template <typename FileVariable>
int OpenVariable(FileVariable& f, FileOp op, OpenMode mode) {
    if (int fault = FaultFor(op, f.name)) return fault;
    if (f.name.empty()) return Failed(102, f.name);
    if (OpenRecordOf(&f, f.slot)) {
        if (int rc = Close(f)) return rc;
    }
    int slot = FreeSlot();
    if (slot < 0) return Failed(4, f.name);
    int fd = -1;
    Replacement replace;
    std::string hostPath;
    bool created = false;
    int rc = mode == OpenMode::Output ? OpenForWriting(f.name, fd, replace, hostPath, created)
                                      : OpenForReading(f.name, fd);
    if (rc) return Failed(rc, f.name);
    // A file created, or emptied where it lies, has changed under its own name already.
    if (mode == OpenMode::Output && replace.dirFd < 0) (void)BkFileSaved(FileOp::Create, hostPath);
    f.slot = TakeSlot(slot, &f, fd, mode, f.name);
    openFiles[f.slot].replace = replace;
    openFiles[f.slot].hostPath = hostPath;
    openFiles[f.slot].created = created;
    return 0;
}

// What OpenScratchFor gives when a replacement could not be the same file as the one it
// replaces (another owner, a second hard link, no right to add an entry beside it).
constexpr int kScratchNotSameFile = -1;
// Opens a scratch file for the new contents of the regular file at path (open as fileFd, with
// those facts), beside the file that path leads to through any links: 0 with fd and replace;
// kScratchNotSameFile; or a DOS code. Stale scratch files of that file go first.
// One implementation per system (dosfiles_scratch_posix.cpp, dosfiles_scratch_windows.cpp).
int OpenScratchFor(const std::string& path, int fileFd, const HostFileFacts& facts, int& fd, Replacement& replace);
// Removes the scratch files in the current folder whose process has ended. Another process's
// file, or this one's, is left alone.
void RemoveStaleScratchHere();
// The scratch file (written out and synced as fd) takes the place of the file it replaces:
// false when it could not.
bool CommitScratch(int fd, const Replacement& r);
// The scratch file goes, and the replacement lets go of what it held.
void DropScratch(const Replacement& r);
void ReleaseReplacement(Replacement& r);

// A scratch file is ".~<name>.<process number>.new" beside the file <name>.
std::string ScratchName(const std::string& base, long pid);
// The file's name and process number of a scratch file's name; false for any other name.
bool ParseScratchName(const std::string& entry, std::string& base, long& pid);

// The new contents of a rewritten file take its place (true), or are thrown away (false) when
// keep is false or the replacement fails; either way the record then writes straight into
// what it holds. A close keeps what the program wrote; an abnormal end keeps it only when
// no write on the way failed, so that a rewrite cut short by a full disk leaves the old file.
bool FinishReplace(OpenFileRecord& rec, bool keep);
// A run-time error ends the run in the middle of whatever is being written, often because of
// another file (the run log meets the full disk while the settings are half saved): every file
// still open for writing counts as unfinished, so no rewrite under way takes the place of the
// file it replaces and a new file that nothing has reached is removed. What has reached a
// file stays, so the run log keeps every step up to the one under way.
void MarkWritesUnfinished();
