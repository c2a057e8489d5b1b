// Sets up a game directory and graphics for the benchmarks, the way start-up leaves them.
#include "bench_page_setup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/font_registration.h"
#include "app/globals.h"
#include "app/runlog.h"
#include "platform/graph.h"
#include "platform/sim/sim.h"

namespace fs = std::filesystem;

// Moves the whole process into a throwaway directory, so relative names such as record.dat resolve
// there until BenchEndGame, given the returned path, undoes it. A failed step ends the process, so
// callers need no check.
std::string BenchStartGame() {
    char pattern[] = "/tmp/kvelin-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern must be a writable array.
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::string dir = pattern;
    std::ofstream(dir + "/kvelin.exe").put('\0');
    // The first line is the sound setting, the second the music.
    std::ofstream(dir + "/kvelin.ini", std::ios::binary) << "0\r\n0\r\n";
    for (const char* name : {"HELP.TXT", "credits.tex"})
        fs::copy_file(fs::path(KVELIN_GAME_DIR) / name, fs::path(dir) / name);
    if (chdir(dir.c_str()) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
    SimResetForTests();
    noLog = false;
    RemoveOldRunLog();
    CreateRunLog();
    RegisterDriversAndFonts();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) {
        std::fprintf(stderr, "bench: graphics did not start\n");
        std::exit(1);
    }
    graphicsActive = true;
    Assign(hiScoreFile, "record.dat");
    return dir;
}

void BenchEndGame(const std::string& dir) {
    CloseGraph();
    CloseRunLog();
    // Steps out first, as the directory is still the current one; if that fails, nothing is
    // deleted.
    if (chdir("/") == 0) fs::remove_all(dir);
}
