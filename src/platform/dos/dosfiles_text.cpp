// Text files: opening, buffered reading by DOS line rules, buffered writing, closing.
#include <climits>

#include "platform/dosfiles.h"
#include "platform/dos/dosfiles_internal.h"

namespace {

constexpr int kEndOfData = -1;
constexpr int kReadError = -2;
constexpr unsigned char kCtrlZ = 26;
constexpr std::size_t kMaxLine = 255;

// The next byte without taking it: 0..255, kEndOfData or kReadError.
int Peek(OpenFileRecord& rec) {
    if (rec.inPos < rec.inLen) return static_cast<unsigned char>(rec.inBuf[rec.inPos]);
    rec.inBase += static_cast<int64_t>(rec.inLen);
    rec.inPos = rec.inLen = 0;
    const long n = HostRead(rec.fd, rec.inBuf, kFileBufferSize);
    if (n < 0) return kReadError;
    if (n == 0) return kEndOfData;
    rec.inLen = static_cast<std::size_t>(n);
    return static_cast<unsigned char>(rec.inBuf[0]);
}

int64_t Tell(const OpenFileRecord& rec) { return rec.inBase + static_cast<int64_t>(rec.inPos); }

// Back to a position read earlier, so that a failed read leaves the file where it was.
void SeekBack(OpenFileRecord& rec, int64_t pos) {
    if (pos >= rec.inBase && pos <= rec.inBase + static_cast<int64_t>(rec.inLen)) {
        rec.inPos = static_cast<std::size_t>(pos - rec.inBase);
        return;
    }
    HostSeek(rec.fd, pos);
    rec.inBase = pos;
    rec.inPos = rec.inLen = 0;
}

// Text ends at the end of the data and at a Ctrl+Z, which is never taken.
bool AtTextEnd(int c) { return c == kEndOfData || c == kCtrlZ; }

// Takes the rest of the current line and its end; keeps at most kMaxLine characters in
// *kept. Returns 0 or 100.
int TakeLine(OpenFileRecord& rec, std::string* kept) {
    for (;;) {
        int c = Peek(rec);
        if (c == kReadError) return 100;
        if (AtTextEnd(c)) return 0;
        ++rec.inPos;
        if (c == '\r') {
            int next = Peek(rec);
            if (next == kReadError) return 100;
            if (next == '\n') ++rec.inPos;
            return 0;
        }
        if (kept && kept->size() < kMaxLine) *kept += static_cast<char>(c);
    }
}

// The open input record of a variable, or the code why there is none.
int InputOf(TextFile& f, OpenFileRecord*& rec) {
    rec = OpenRecordOf(&f, f.slot);
    if (!rec) return Failed(103, f.name);
    if (rec->mode != OpenMode::Input) return Failed(104, f.name);
    return 0;
}

int OutputOf(TextFile& f, OpenFileRecord*& rec) {
    rec = OpenRecordOf(&f, f.slot);
    if (!rec) return Failed(103, f.name);
    if (rec->mode != OpenMode::Output) return Failed(105, f.name);
    return 0;
}

}  // namespace

void Assign(TextFile& f, const std::string& name) { f.name = name; }

int Reset(TextFile& f) { return OpenVariable(f, FileOp::Open, OpenMode::Input); }

int Rewrite(TextFile& f) { return OpenVariable(f, FileOp::Create, OpenMode::Output); }

int Close(TextFile& f) {
    if (int fault = FaultFor(FileOp::Close, f.name)) return fault;
    OpenFileRecord* rec = OpenRecordOf(&f, f.slot);
    if (!rec) return Failed(103, f.name);
    // A buffer that cannot be written out keeps the file open, so nothing is dropped silently.
    if (rec->mode == OpenMode::Output && FlushOutput(*rec) != 0) return Failed(101, f.name);
    bool output = rec->mode == OpenMode::Output;
    const std::string& hostPath = rec->hostPath;
    bool replaced = !output || FinishReplace(*rec, true);
    bool closed = ReleaseSlot(*rec);
    f.slot = -1;
    if ((!closed || !replaced) && output) return Failed(101, f.name);
    if (output) {
        if (int rc = BkFileSaved(FileOp::Close, hostPath)) return Failed(rc, f.name);
    }
    return 0;
}

int ReadLn(TextFile& f, std::string& line) {
    if (int fault = FaultFor(FileOp::Read, f.name)) return fault;
    OpenFileRecord* rec;
    if (int rc = InputOf(f, rec)) return rc;
    int64_t start = Tell(*rec);
    std::string text;
    if (TakeLine(*rec, &text) != 0) {
        SeekBack(*rec, start);
        return Failed(100, f.name);
    }
    line = text;
    return 0;
}

int ReadChar(TextFile& f, char& c) {
    if (int fault = FaultFor(FileOp::Read, f.name)) return fault;
    OpenFileRecord* rec;
    if (int rc = InputOf(f, rec)) return rc;
    int b = Peek(*rec);
    if (b == kReadError) return Failed(100, f.name);
    if (AtTextEnd(b)) {
        c = static_cast<char>(kCtrlZ);
        return 0;
    }
    ++rec->inPos;
    c = static_cast<char>(b);
    return 0;
}

int ReadIntLn(TextFile& f, long& n) {
    if (int fault = FaultFor(FileOp::Read, f.name)) return fault;
    OpenFileRecord* rec;
    if (int rc = InputOf(f, rec)) return rc;
    int64_t start = Tell(*rec);
    auto fail = [&](int code) {
        SeekBack(*rec, start);
        return Failed(code, f.name);
    };
    int c = Peek(*rec);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++rec->inPos;
        c = Peek(*rec);
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++rec->inPos;
        c = Peek(*rec);
    }
    if (c == kReadError) return fail(100);
    // Accumulated as a negative number, which reaches LONG_MIN without overflowing.
    long value = 0;
    int digits = 0;
    while (c >= '0' && c <= '9') {
        int d = c - '0';
        if (value < (LONG_MIN + d) / 10) return fail(106);
        value = value * 10 - d;
        ++digits;
        ++rec->inPos;
        c = Peek(*rec);
    }
    if (c == kReadError) return fail(100);
    if (digits == 0) return fail(106);
    if (!negative && value == LONG_MIN) return fail(106);
    if (TakeLine(*rec, nullptr) != 0) return fail(100);
    n = negative ? value : -value;
    return 0;
}

bool Eof(TextFile& f) {
    OpenFileRecord* rec;
    if (int rc = InputOf(f, rec)) RunError(rc, f.name);
    int c = Peek(*rec);
    if (c == kReadError) RunError(Failed(100, f.name), f.name);
    return AtTextEnd(c);
}

int Write(TextFile& f, const std::string& s) {
    if (int fault = FaultFor(FileOp::Write, f.name)) {
        // An injected fault stands for a full disk: the rewrite is then incomplete.
        if (OpenFileRecord* open = OpenRecordOf(&f, f.slot)) open->writeFailed = true;
        return fault;
    }
    OpenFileRecord* rec;
    if (int rc = OutputOf(f, rec)) return rc;
    if (rec->outBuf.size() + s.size() > kFileBufferSize) {
        if (FlushOutput(*rec) != 0) return Failed(101, f.name);
    }
    rec->outBuf += s;
    // A text longer than the whole buffer goes straight out.
    if (rec->outBuf.size() > kFileBufferSize) {
        std::size_t older = rec->outBuf.size() - s.size();
        std::size_t total = rec->outBuf.size();
        if (FlushOutput(*rec) != 0) {
            // Only what this call added is dropped; older text stays for the next try.
            std::size_t written = total - rec->outBuf.size();
            rec->outBuf.resize(written < older ? older - written : 0);
            return Failed(101, f.name);
        }
    }
    return 0;
}

int Write(TextFile& f, long n) { return Write(f, std::to_string(n)); }

int WriteLn(TextFile& f, const std::string& s) { return Write(f, s + "\r\n"); }

int Flush(TextFile& f) {
    OpenFileRecord* rec;
    if (int rc = OutputOf(f, rec)) return rc;
    if (FlushOutput(*rec) != 0) return Failed(101, f.name);
    // What the program flushed is on its disk, which may need telling.
    (void)BkFileSaved(FileOp::Write, rec->hostPath);
    return 0;
}
