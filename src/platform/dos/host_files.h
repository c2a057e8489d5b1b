// The host system's file calls that the DOS file layer stands on, one implementation per system
// (host_files_posix.cpp, host_files_windows.cpp); only the files of src/platform/dos include this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the DOS rules look at in an entry or an open file.
struct HostFileFacts {
    bool isDirectory = false;
    bool isRegular = false;
    bool ownerWritable = false;  // the read-only attribute
    int64_t size = 0;
    unsigned links = 1;  // names of the same file
};

// What tells whether a folder's entries may have changed: which folder it is, and the times of
// its last changes in nanoseconds, as finely as its file system keeps them.
struct HostFolderStamp {
    uint64_t volume = 0;
    uint64_t id = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
};

// Whether the name starts at a root of the file system ("/", or on Windows "C:\" too), and
// that root as a folder to look in.
bool HostRootOf(const std::string& name, std::string& root);

// Each returns 0 or the DOS code of the failure: 2 for a missing entry, 3 for a missing folder
// on the way, 4 when the system has no handle left, 5 for a refusal, else the fallback given.
int HostPathFacts(const std::string& path, HostFileFacts& out);
// An existing regular file for reading.
int HostOpenForReading(const std::string& path, int& fd);
// A file made new; an entry already there (or a link there) is a failure (5).
int HostCreateNew(const std::string& path, int& fd);
// An existing file for writing, untruncated; what is no regular file (a FIFO, a device) is
// refused (5) without waiting for a reader.
int HostOpenExistingForWriting(const std::string& path, int& fd, HostFileFacts& facts);
int HostTruncate(int fd);
// The facts of an open file; false when the system cannot tell.
bool HostOpenFileFacts(int fd, HostFileFacts& out);
// Bytes read or written (a call cut short by a signal is made again), or -1.
long HostRead(int fd, char* buffer, std::size_t length);
long HostWrite(int fd, const char* bytes, std::size_t length);
void HostSeek(int fd, int64_t position);
// false when the close itself failed and something may be lost.
bool HostClose(int fd);
// What was written is on the disk (true), not only in the system's cache.
bool HostSync(int fd);
int HostSetReadOnly(const std::string& path, bool readOnly);
int HostRemove(const std::string& path);

// Calls seen for every entry name of the folder ("" for the current one); false when it
// cannot be listed.
bool HostListFolder(const std::string& dir, const std::function<void(const char*)>& seen);
bool HostFolderStampOf(const std::string& dir, HostFolderStamp& out);
// The wall clock that the file system's times follow, in nanoseconds.
int64_t HostWallClockNs();
