// The open-file table, output buffers and byte files.
#include "platform/dosfiles.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/machine/machine.h"

// Keeps open files in one fixed table shared by text and byte files. Opening finds a free slot,
// gets a descriptor and fills the record with TakeSlot; the file variable keeps the slot number,
// and later calls reach the record through OpenRecordOf. Output gathers in the record until
// FlushOutput writes it. A rewrite through a scratch file is flushed, then finished with
// FinishReplace, and only then released, because the sync needs the descriptor still open.
OpenFileRecord openFiles[kMaxOpenFiles];

// The owner's address is checked as well as the number, so a stale slot number cannot reach a
// record that another variable has since taken.
OpenFileRecord* OpenRecordOf(const void* owner, int slot) {
    if (slot < 0 || slot >= kMaxOpenFiles) return nullptr;
    OpenFileRecord& rec = openFiles[slot];
    return (rec.used && rec.owner == owner) ? &rec : nullptr;
}

int FreeSlot() {
    for (int i = 0; i < kMaxOpenFiles; ++i)
        if (!openFiles[i].used) return i;
    return -1;
}

int TakeSlot(int slot, const void* owner, int fd, OpenMode mode, const std::string& name) {
    OpenFileRecord& rec = openFiles[slot];
    rec.used = true;
    rec.owner = owner;
    rec.fd = fd;
    rec.mode = mode;
    rec.name = name;
    rec.inPos = rec.inLen = 0;
    rec.inBase = 0;
    rec.outBuf.clear();
    rec.replace = Replacement();
    rec.writeFailed = false;
    rec.hostPath.clear();
    rec.created = false;
    if (mode == OpenMode::Input && !rec.inBuf) rec.inBuf = new char[kFileBufferSize];
    if (mode == OpenMode::Output) rec.outBuf.reserve(kFileBufferSize);
    // However the run ends, what the program wrote reaches its files.
    AtMachineExit(FlushAllTextFiles);
    return slot;
}

bool ReleaseSlot(OpenFileRecord& rec) {
    const bool closed = HostClose(rec.fd);
    rec.used = false;
    rec.owner = nullptr;
    rec.fd = -1;
    rec.outBuf.clear();
    rec.inPos = rec.inLen = 0;
    return closed;
}

int FlushOutput(OpenFileRecord& rec) {
    std::size_t done = 0;
    int result = 0;
    while (done < rec.outBuf.size()) {
        const long n = HostWrite(rec.fd, rec.outBuf.data() + done, rec.outBuf.size() - done);
        if (n <= 0) {
            result = 101;
            rec.writeFailed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    rec.outBuf.erase(0, done);
    return result;
}

bool FinishReplace(OpenFileRecord& rec, bool keep) {
    Replacement& r = rec.replace;
    if (r.dirFd < 0) return true;
    bool replaced = false;
    if (keep) {
        // Synced before the rename, so that the new name never points at contents still unwritten.
        replaced = HostSync(rec.fd) && CommitScratch(rec.fd, r);
    }
    if (!replaced) DropScratch(r);
    ForgetListings();
    ReleaseReplacement(r);
    return replaced;
}

// Makes a later FlushAllTextFiles drop pending scratch files instead of renaming them over the
// originals.
void MarkWritesUnfinished() {
    for (OpenFileRecord& rec : openFiles)
        if (rec.used && rec.mode == OpenMode::Output) rec.writeFailed = true;
}

void FlushAllTextFiles() {
    // What was written completely takes its place; a rewrite that failed leaves the old file.
    for (OpenFileRecord& rec : openFiles) {
        if (!rec.used || rec.mode != OpenMode::Output) continue;
        (void)FlushOutput(rec);
        (void)FinishReplace(rec, !rec.writeFailed);
        // Told once the file has its new contents under its name: the end's save takes it.
        (void)BkFileSaved(FileOp::Write, rec.hostPath);
        HostFileFacts facts;
        if (rec.writeFailed && rec.created && HostOpenFileFacts(rec.fd, facts) && facts.size == 0) {
            HostRemove(rec.hostPath);
            ForgetListings();
            (void)BkFileSaved(FileOp::Erase, rec.hostPath);
        }
        rec.created = false;
    }
}

void Assign(ByteFile& f, const std::string& name) { f.name = name; }

int ResetRead(ByteFile& f) { return OpenVariable(f, FileOp::Open, OpenMode::Bytes); }

int FileSize(ByteFile& f, long& size) {
    if (int fault = FaultFor(FileOp::Read, f.name)) return fault;
    OpenFileRecord* rec = OpenRecordOf(&f, f.slot);
    if (!rec) return Failed(103, f.name);
    HostFileFacts facts;
    if (!HostOpenFileFacts(rec->fd, facts)) return Failed(100, f.name);
    size = static_cast<long>(facts.size);
    return 0;
}

int Close(ByteFile& f) {
    if (int fault = FaultFor(FileOp::Close, f.name)) return fault;
    OpenFileRecord* rec = OpenRecordOf(&f, f.slot);
    if (!rec) return Failed(103, f.name);
    ReleaseSlot(*rec);  // nothing was written, so a failing close loses nothing
    f.slot = -1;
    return 0;
}
