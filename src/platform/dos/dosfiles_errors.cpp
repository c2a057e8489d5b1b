// Failed file operations: the remembered name, the meanings of the codes, the run-time error report.
#include <cstdio>

#include "platform/dosfiles.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/system.h"

namespace {

// The file that the last failing operation named; IOCheck reports it.
std::string lastFailedName;
bool reportUnderWay = false;

struct ErrorMeaning {
    int code;
    const char* text;
};

constexpr ErrorMeaning kMeanings[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
};

}  // namespace

int Failed(int code, const std::string& name) {
    lastFailedName = name;
    return code;
}

int FaultFor(FileOp op, const std::string& name) {
    int code = BkFileFault(op, name);
    if (code != 0) lastFailedName = name;
    return code;
}

const char* DosErrorText(int code) {
    for (const ErrorMeaning& m : kMeanings)
        if (m.code == code) return m.text;
    return "Unknown error";
}

void IOCheck(int code) {
    if (code != 0) RunError(code, lastFailedName);
}

void RunError(int code, const std::string& fileName) {
    // Leaving graphics could itself fail a file operation; the report is made only once.
    if (!reportUnderWay) {
        reportUnderWay = true;
        if (graphInitialised) CloseGraph();
        // The run log keeps every step up to the one under way; a file half written stays as it was.
        MarkWritesUnfinished();
        FlushAllTextFiles();
        std::fprintf(stderr, "Runtime error %d: %s (%s)\n", code, DosErrorText(code), fileName.c_str());
        std::fflush(stderr);
    }
    // An exit status is one byte: a code outside 1..255 must not end as a success.
    Halt(code >= 1 && code <= 255 ? code : 255);
}
