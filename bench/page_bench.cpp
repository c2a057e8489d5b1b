// Page-level figures on the simulated PC: one main-menu pass and one help page, drawn on the
// page without presenting. Each benchmark checks once that it drew what the screen shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "app/runlog.h"
#include "help/help_markup.h"
#include "platform/cp852.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "scores/highscore.h"
#include "ui/backdrop.h"
#include "ui/main_menu_screen.h"
#include "bench_page_setup.h"

namespace {

// A cheap fingerprint of the page, to see that every pass drew the same picture.
uint64_t PageHash() {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) h = (h ^ static_cast<uint64_t>(GetPixel(x, y))) * 1099511628211ull;
    return h;
}

// Runs body once per iteration, timing each on its own, and reports the median and the
// slowest pass beside the library's mean.
template <typename F>
void TimedLoop(benchmark::State& state, F body) {
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        body();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}

// How many pixels of a colour the rectangle holds.
int CountColour(int colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour;
    return n;
}

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
}

// The main menu's pass: the high score read again, the backdrop and every text, then one
// waiting turn (its overlay and the key poll that finds nothing).
void MainMenuPass() {
    ReadHighScore(hiScoreText);
    DrawMainMenuScreen(1, 0, 0);
    DrawMainMenuWaitingTurn(1);
    benchmark::DoNotOptimize(KeyPressed());
}

void BM_MainMenuPass(benchmark::State& state) {
    const std::string dir = BenchStartGame();
    MainMenuPass();
    const uint64_t first = PageHash();
    Require(CountColour(15, 100, 15, 260, 55) > 100, "the menu drew no title");
    TimedLoop(state, MainMenuPass);
    Require(PageHash() == first, "the menu pass drew a different picture");
    BenchEndGame(dir);
}
BENCHMARK(BM_MainMenuPass)->Unit(benchmark::kMicrosecond);

// The main menu's waiting turn alone, as it runs sixty times a second while the menu waits.
// A fixed count of turns: the simulated PC ends a run that polls the keyboard two million
// times with no time passing, and a timed run of this benchmark would come close to that.
void BM_MainMenuWaitingTurn(benchmark::State& state) {
    const std::string dir = BenchStartGame();
    MainMenuPass();
    const uint64_t first = PageHash();
    TimedLoop(state, [] {
        DrawMainMenuWaitingTurn(1);
        benchmark::DoNotOptimize(KeyPressed());
    });
    Require(PageHash() == first, "the waiting turn changed the picture");
    BenchEndGame(dir);
}
BENCHMARK(BM_MainMenuWaitingTurn)->Unit(benchmark::kMicrosecond)->Iterations(500000);

// The main-menu pass's file work alone (the high score read anew, as every pass does), in the
// game's folder as it comes and in one that holds 200,000 more entries: the name rule must not
// make a key slower in a full folder. The folder is left to age first, as a player's does.
void BM_MainMenuFiles(benchmark::State& state) {
    const std::string dir = BenchStartGame();
    for (long i = 0; i < state.range(0); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "entry%06ld.dat", i);
        int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::close(fd) != 0) Require(false, "the full folder could not be made");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ReadHighScore(hiScoreText);
    TimedLoop(state, [] { ReadHighScore(hiScoreText); });
    BenchEndGame(dir);
}
BENCHMARK(BM_MainMenuFiles)->Arg(0)->Arg(200000)->Unit(benchmark::kMicrosecond);

// One step line of the run log as the program writes it at every visible step, each going to
// the disk at once (its write call included).
void BM_LogStep(benchmark::State& state) {
    const std::string dir = BenchStartGame();
    TimedLoop(state, [] { LogStep("Nakresleni menu pozadi", logStepCounter); });
    BenchEndGame(dir);
}
BENCHMARK(BM_LogStep)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One help page as the viewer draws it: backdrop, title, 30 lines of text in the page's
// style, the footer and the position. The lines come from the help file itself.
std::vector<std::string> helpLines;

void HelpPage() {
    DrawMenuBackdrop();
    SetColor(11);
    SetTextStyle(TriplexScrFont, 0, 4);
    SetTextJustify(CenterText, CenterTextV);
    OutTextXY(320, 13, std::string("Nápověda"_cp));
    SetColor(2);
    SetTextStyle(SmallFont, 0, 5);
    helpLineY = 50;
    for (const std::string& line : helpLines) ApplyHelpLine(line);
    SetColor(12);
    SetTextStyle(SmallFont, 0, 4);
    OutTextXY(320, 450, std::string("Stiskněte cokoliv pro pokračování"_cp));
    SetColor(7);
    SetTextStyle(TriplexFont, 0, 2);
    OutTextXY(600, 15, "42 %");
}

void BM_HelpPage(benchmark::State& state) {
    const std::string dir = BenchStartGame();
    TextFile f;
    Assign(f, "HELP.TXT");
    Require(Reset(f) == 0, "no HELP.TXT");
    // Thirty text lines, no markup, the longest ones first found.
    while (!Eof(f) && helpLines.size() < 30) {
        std::string line;
        Require(ReadLn(f, line) == 0, "HELP.TXT cannot be read");
        if (!line.empty() && !FindHelpCommand(line) && line.size() > 20) helpLines.push_back(line);
    }
    Require(Close(f) == 0, "HELP.TXT cannot be closed");
    Require(helpLines.size() == 30, "HELP.TXT has fewer than 30 text lines");
    helpAlign = 1;
    helpTextX = 320;
    HelpPage();
    Require(CountColour(2, 0, 40, 639, 420) > 2000, "the help page drew no text");
    const uint64_t first = PageHash();
    TimedLoop(state, HelpPage);
    Require(PageHash() == first, "the help page drew a different picture");
    BenchEndGame(dir);
}
BENCHMARK(BM_HelpPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
