// What the fuzz targets share: a scratch directory, a fresh simulated PC per input, and the program's own end caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A violated expectation: libFuzzer reports it as a crash, with the message on stderr.
#define FUZZ_EXPECT(cond)                                                                        \
    do {                                                                                         \
        if (!(cond)) FuzzFail(__FILE__, __LINE__, #cond);                                        \
    } while (0)
[[noreturn]] void FuzzFail(const char* file, int line, const char* what);

// Once per process: works in a fresh directory under /tmp with a "kvelin.exe" marker,
// and sends the console to /dev/null so that the program's messages do not flood the run.
void FuzzSetUp();

// The simulated PC at its start with this script loaded; no run log; every file that an
// earlier input left open is let go.
void FuzzFreshMachine(const std::string& script);

// The bytes as a file of that name in the scratch directory (an empty name does nothing).
void FuzzPut(const std::string& name, const uint8_t* data, size_t size);
std::string FuzzGet(const std::string& name);  // "" when missing

// Driver and fonts registered, graphics on, mouse reset and shown, as after the start-up.
void FuzzGraphicsOn();

// Runs body; returns -1 when it returned, else the exit code the program ended with.
int FuzzRun(const std::function<void()>& body);

// The lines of a text as the DOS reader gives them: a CR ends a line (an LF right after it
// belongs to the line end), a Ctrl+Z ends the text, a line keeps 255 characters.
std::vector<std::string> DosLines(const std::string& bytes);

// One input split into a small control header and the file's bytes.
struct FuzzInput {
    const uint8_t* data;
    size_t size;
    uint8_t Take() {  // the next control byte, 0 when none are left
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};
