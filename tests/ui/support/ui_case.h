// Helpers for the menu tests: a game directory with settings and credits, pixel probes in the
// script, and the trace read back as tones, pixels and events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/sim_run.h"

// A fresh directory with the settings file holding these two switches.
void PutSettings(const SimCase& c, int soundOn, int musicOn);
// The credits of the build, converted to CP852, put into the directory.
void PutBuiltCredits(const SimCase& c);
// Lines joined with CR LF after each, as the program's own files are written.
std::string CrLfLines(const std::vector<std::string>& lines);

struct TraceLine {
    double ms;
    std::string event;
};
std::vector<TraceLine> ParseTrace(const std::string& trace);

// An audible stretch of the speaker: from a sound event to the next sound or nosound.
struct Tone {
    int hz;        // as requested
    double start;  // ms
    double length; // ms
};
std::vector<Tone> Tones(const std::string& trace, double fromMs = 0);
// The tones without the menus' pass ticks (20 Hz in the main menu, 30 Hz in the new-game menu).
std::vector<Tone> TonesWithoutTicks(const std::string& trace, double fromMs = 0);
// Time of the first trace event that starts with prefix at or after fromMs, or -1.
double FirstEventAt(const std::string& trace, const std::string& prefix, double fromMs = 0);
int CountEvents(const std::string& trace, const std::string& event);

// A script with pixel probes: each probe group is a box of pixels read at that point of the
// script, and comes back from the trace as the colours read, row by row.
class ProbeScript {
public:
    ProbeScript& Line(const std::string& line);
    int Box(int x1, int y1, int x2, int y2);  // returns the group's number
    int Pixel(int x, int y) { return Box(x, y, x, y); }
    const std::string& Text() const { return text_; }

    // After the run: the colours of a group, and how often each colour came up in it.
    std::vector<int> Colours(const std::string& trace, int group) const;
    std::map<int, int> Histogram(const std::string& trace, int group) const;
    int At(const std::string& trace, int group) const;  // a one-pixel group
    // The largest x in the group's box that holds the colour, or -1.
    int RightmostX(const std::string& trace, int group, int colour) const;

private:
    struct Group {
        int x1, y1, x2, y2;
        size_t first, count;
    };
    std::string text_;
    std::vector<Group> groups_;
    size_t pixels_ = 0;
};

// The step texts of the run log in the case's directory.
std::vector<std::string> CaseLogSteps(const SimCase& c);
// The index of the first step equal to text at or after from, or -1.
int FindStep(const std::vector<std::string>& steps, const std::string& text, int from = 0);
