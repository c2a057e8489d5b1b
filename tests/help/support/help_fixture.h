// What the help viewer's tests share: help files built from lines, runs through the main menu, screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graph/graph_state.h"
#include "support/sim_run.h"

// The 16 colours as the screenshots show them (0xRRGGBB): the ones the program's page starts with.
inline constexpr const auto& kShotColour = kEgaColours;

// Lines joined with CR LF after each, as an editor would save them.
std::string CrLf(const std::vector<std::string>& lines);
// n lines "<stem>1", "<stem>2", ... with CR LF.
std::string NumberedLines(int n, const std::string& stem = "Radek ");
// n copies of one line, with CR LF.
std::string Repeated(int n, const std::string& line);

// A screenshot decoded to 0xRRGGBB pixels.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
Shot LoadShot(const std::string& path);

struct Box {
    int x1, y1, x2, y2;  // inclusive
};

// Pixels of the box that are neither of the backdrop's two colours (dark grey, black): ink.
std::vector<std::pair<int, int>> Ink(const Shot& shot, Box box);
// Pixels of the box in exactly this colour.
std::vector<std::pair<int, int>> InColour(const Shot& shot, Box box, uint32_t rgb);
// Same pixels in the same places.
bool SameRegion(const Shot& a, const Shot& b, Box box);
// The box of one help text row (the row's y is its vertical centre).
Box HelpRow(int row);  // row 1 stands at y = 50, row 30 at y = 398
// Where the position text stands at the top right.
extern const Box kPositionBox;
// The go-to box and what it holds.
extern const Box kGoToBox;

// A run of the program in a fresh directory with sounds on, a help file as given (none when
// the text is "<none>"), and the script wrapped into: open help with N, the body, then
// quick quit from the main menu with K.
struct HelpRun {
    SimResult result;
    std::vector<std::string> steps;  // the run log's steps
    std::string helpAfter;           // HELP.TXT after the run
    int Count(const std::string& step) const;
    int Sounds(int hz) const;  // "sound <hz> ..." events in the trace
    // The viewer's own log steps, from its opening to its closing (or the end).
    std::vector<std::string> ViewerSteps() const;
};

HelpRun RunHelp(SimCase& c, const std::string& helpFile, const std::string& body,
                const std::vector<std::string>& simOptions = {});

// The position area of a first page that shows exactly this percentage (a page of markup
// lines and "#End", then 65 counted lines), to compare against. Cached per percentage.
const Shot& ReferencePosition(int percent);
