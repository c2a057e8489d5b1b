// The shared part of the fuzz targets: scratch directory, fresh machine, caught program end.
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/font_registration.h"
#include "app/globals.h"
#include "platform/dos/dosfiles_internal.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/sim/sim.h"

namespace {

// Gives each fuzz input a clean simulated PC and turns a program end into a return value.
// FuzzFreshMachine comes first: it enters the scratch directory, resets the machine and installs
// ThrowOnExit as the exit hook. Code that may halt then runs inside FuzzRun, which catches the
// ProgramEnded thrown by that hook, so the fuzzing process lives on. DosLines is a separate model
// of the text rules, for comparison with the real reader.
struct ProgramEnded {
    int code;
};

[[noreturn]] void ThrowOnExit(int code) { throw ProgramEnded{code}; }

}  // namespace

void FuzzFail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, what);
    std::abort();
}

void FuzzSetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // The fuzzer's own paths are taken before the first input, so working elsewhere is safe;
    // the run script passes absolute paths all the same.
    static char dir[] = "/tmp/kvelin-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        std::perror("kvelin fuzz: scratch directory");
        std::abort();
    }
    std::atexit([] { std::filesystem::remove_all(dir); });
    std::ofstream("kvelin.exe") << "MZ";
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
}

void FuzzFreshMachine(const std::string& script) {
    FuzzSetUp();
    // Slots are released before the reset, since openFiles would otherwise carry files left open
    // by the previous input into this one.
    for (OpenFileRecord& rec : openFiles)
        if (rec.used) ReleaseSlot(rec);
    SimResetForTests();
    SimSetExitHookForTests(ThrowOnExit);
    std::string error;
    if (!SimLoadScript(script, error)) FuzzFail(__FILE__, __LINE__, error.c_str());
    // No run log is created here, so LogStep has to return early instead of writing to logFile.
    noLog = true;
    graphicsActive = false;
    soundOn = 1;
    musicOn = 1;
    helpBold = 0;
    Assign(hiScoreFile, "record.dat");
}

void FuzzPut(const std::string& name, const uint8_t* data, size_t size) {
    if (name.empty()) return;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string FuzzGet(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void FuzzGraphicsOn() {
    CloseGraph();
    RegisterDriversAndFonts();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, " ");
    if (GraphResult() != grOk) FuzzFail(__FILE__, __LINE__, "graphics did not come on");
    graphicsActive = true;
    int buttons = 0;
    if (MouseReset(buttons)) MouseShow(true);
}

int FuzzRun(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnded& e) {
        return e.code;
    }
    return -1;
}

std::vector<std::string> DosLines(const std::string& bytes) {
    const std::string text = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    size_t i = 0;
    // A CR at the very end adds no empty line: "a\r" gives one line, "\r\r" gives two empty ones,
    // and a lone LF stays inside its line.
    while (i < text.size()) {
        std::string line;
        while (i < text.size() && text[i] != '\r') {
            // Characters past 255 are consumed but dropped: a 300-character line yields its first
            // 255, and the rest does not start a new line.
            if (line.size() < 255) line += text[i];
            ++i;
        }
        if (i < text.size()) {
            ++i;
            if (i < text.size() && text[i] == '\n') ++i;
        }
        lines.push_back(line);
    }
    return lines;
}
