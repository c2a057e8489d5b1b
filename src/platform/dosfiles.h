// DOS files: text files and byte files in the current directory, attributes, search and erasure.
//
// Every operation that can fail returns a DOS result code: 0 for success, otherwise
// 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 disk read error, 101 disk write error, 102 file not assigned, 103 file not open,
// 104 file not open for input, 105 file not open for output, 106 invalid numeric format.
// A failed operation changes nothing else. Where the program does not test the result,
// it wraps the call in IOCheck, which ends the program with the run-time error report.
//
// Names resolve in the current directory with letter case ignored, as on DOS: where several
// entries match, the first in byte order is meant, whichever spelling asks. A rewrite needs
// the rights to write the file itself, writes through links to their target, and leaves the
// old contents whole until the new ones are (docs/reliability.md, "The player's files").
// Text files: lines are written with CR LF; on reading a line ends at CR (an LF right
// after it belongs to the line end; an LF alone ends nothing), Ctrl+Z ends the text, a
// line keeps at most 255 characters, and past the end a line reads as empty and a
// character as Ctrl+Z.
#pragma once

#include <cstdint>
#include <string>

// A file variable as the program declares it; the platform keeps the open file's state.
struct TextFile {
    std::string name;  // as given to Assign
    int slot = -1;     // index of the platform's open-file record, -1 while closed
};

// A file of 1-byte records, for sizing a file.
struct ByteFile {
    std::string name;
    int slot = -1;
};

enum DosAttr { faReadOnly = 1, faHidden = 2, faSysFile = 4, faArchive = 32 };

void Assign(TextFile& f, const std::string& name);
[[nodiscard]] int Reset(TextFile& f);    // open for reading; fails when missing
[[nodiscard]] int Rewrite(TextFile& f);  // create, or truncate an existing entry, for writing
[[nodiscard]] int Close(TextFile& f);

[[nodiscard]] int ReadLn(TextFile& f, std::string& line);  // a line, then on to the next
[[nodiscard]] int ReadChar(TextFile& f, char& c);          // one character; Ctrl+Z past the end
[[nodiscard]] int ReadIntLn(TextFile& f, long& n);         // a whole number, then the rest of the line
bool Eof(TextFile& f);  // at the end (or at a Ctrl+Z); an unopened file is a run-time error

[[nodiscard]] int Write(TextFile& f, const std::string& s);
[[nodiscard]] int Write(TextFile& f, long n);  // decimal, as many digits as it needs
[[nodiscard]] int WriteLn(TextFile& f, const std::string& s = std::string());
[[nodiscard]] int Flush(TextFile& f);  // writes out what the buffer holds; the file stays open

void Assign(ByteFile& f, const std::string& name);
[[nodiscard]] int ResetRead(ByteFile& f);  // open an existing file for reading only
[[nodiscard]] int FileSize(ByteFile& f, long& size);
[[nodiscard]] int Close(ByteFile& f);

[[nodiscard]] int Erase(TextFile& f);  // the file must be closed
[[nodiscard]] int SetFAttr(const std::string& name, int attr);  // faArchive alone makes it writable
std::string FSearch(const std::string& name, const std::string& dirs);  // "" dirs: current directory only

// Ends the program with the run-time error report when code is not 0.
void IOCheck(int code);

// The report itself: leaves graphics, writes out the buffers of open text files, prints
// one line on stderr with the number, its meaning and the file name, exits with code.
[[noreturn]] void RunError(int code, const std::string& fileName);

// The meaning of a DOS result code, in English, for the run-time error report.
const char* DosErrorText(int code);

// Writes out what every open text file holds in its buffer (on any abnormal end).
void FlushAllTextFiles();
