// Helpers for the menu tests: a game directory with settings and credits, pixel probes in the
// script, and the trace read back as tones, pixels and events.
#include "ui/support/ui_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

// These functions prepare a case's files, build scripts and turn the text trace into values that
// tests can compare. ParseTrace is the base for tones and event lookups, while ProbeScript matches
// pixel events to its groups purely by their order. One ProbeScript must therefore both build the
// script and read the trace of that run.
void PutSettings(const SimCase& c, int soundOn, int musicOn) {
    c.Put("kvelin.ini", std::to_string(soundOn) + "\r\n" + std::to_string(musicOn) + "\r\n");
}

// The bytes are copied unchanged in binary mode. A missing or empty file fails the assertion,
// which leaves only this helper: the calling test goes on.
void PutBuiltCredits(const SimCase& c) {
    std::ifstream in(std::string(KVELIN_GAME_DIR) + "/credits.tex", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ASSERT_FALSE(s.str().empty()) << "the build made no credits.tex";
    c.Put("credits.tex", s.str());
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The line "30.5 key 18" becomes 30.5 and "key 18". Lines without a space are skipped, but a first
// word that isn't a number makes stod throw.
std::vector<TraceLine> ParseTrace(const std::string& trace) {
    std::vector<TraceLine> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        out.push_back({std::stod(line.substr(0, sp)), line.substr(sp + 1)});
    }
    return out;
}

// A tone's length is known only at the next sound or nosound: 320 Hz at 0, 500 Hz at 30 and
// nosound at 70 give lengths 30 and 40. A tone still on when the trace ends keeps -1. Filtering
// comes last and goes by start, so a tone begun before fromMs is dropped even if it sounds past
// it.
std::vector<Tone> Tones(const std::string& trace, double fromMs) {
    std::vector<Tone> tones;
    bool on = false;
    for (const TraceLine& t : ParseTrace(trace)) {
        bool isSound = t.event.compare(0, 6, "sound ") == 0;
        bool isOff = t.event == "nosound";
        if (!isSound && !isOff) continue;
        if (on) tones.back().length = t.ms - tones.back().start;
        on = isSound;
        if (isSound) tones.push_back({std::stoi(t.event.substr(6)), t.ms, -1});
    }
    std::vector<Tone> out;
    for (const Tone& t : tones)
        if (t.start >= fromMs) out.push_back(t);
    return out;
}

// Ticks are told by pitch alone, so a sweep that passes through 30 or 20 Hz would lose those
// steps; use Tones there.
std::vector<Tone> TonesWithoutTicks(const std::string& trace, double fromMs) {
    std::vector<Tone> out;
    for (const Tone& t : Tones(trace, fromMs))
        if (t.hz != 20 && t.hz != 30) out.push_back(t);
    return out;
}

double FirstEventAt(const std::string& trace, const std::string& prefix, double fromMs) {
    for (const TraceLine& t : ParseTrace(trace))
        if (t.ms >= fromMs && t.event.compare(0, prefix.size(), prefix) == 0) return t.ms;
    return -1;
}

int CountEvents(const std::string& trace, const std::string& event) {
    int n = 0;
    for (const TraceLine& t : ParseTrace(trace))
        if (t.event == event) ++n;
    return n;
}

ProbeScript& ProbeScript::Line(const std::string& line) {
    text_ += line + "\n";
    return *this;
}

// The group remembers how many pixels were queued before it. After one Pixel, a 2 x 2 box gets
// first 1 and count 4. A pixel command added through Line would not be counted and would shift
// every later group.
int ProbeScript::Box(int x1, int y1, int x2, int y2) {
    Group g{x1, y1, x2, y2, pixels_, 0};
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            text_ += "pixel " + std::to_string(x) + " " + std::to_string(y) + "\n";
            ++g.count;
        }
    pixels_ += g.count;
    groups_.push_back(g);
    return static_cast<int>(groups_.size()) - 1;
}

std::vector<int> ProbeScript::Colours(const std::string& trace, int group) const {
    std::vector<int> all;
    for (const std::string& ev : TraceEvents(trace, "pixel ")) {
        int x, y, n;
        if (std::sscanf(ev.c_str(), "pixel %d %d %d", &x, &y, &n) == 3) all.push_back(n);
    }
    const Group& g = groups_.at(group);
    if (all.size() < g.first + g.count) {
        ADD_FAILURE() << "probe group " << group << " was not read: the run ended before it";
        // The list keeps the group's full size, so callers that index it still work after the
        // reported failure.
        return std::vector<int>(g.count, -1);
    }
    return std::vector<int>(all.begin() + g.first, all.begin() + g.first + g.count);
}

std::map<int, int> ProbeScript::Histogram(const std::string& trace, int group) const {
    std::map<int, int> h;
    for (int c : Colours(trace, group)) ++h[c];
    return h;
}

int ProbeScript::At(const std::string& trace, int group) const { return Colours(trace, group).at(0); }

int ProbeScript::RightmostX(const std::string& trace, int group, int colour) const {
    const Group& g = groups_.at(group);
    std::vector<int> c = Colours(trace, group);
    int w = g.x2 - g.x1 + 1, best = -1;
    // Colours come row by row, so the remainder by the box width is the column.
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == colour) best = std::max(best, g.x1 + static_cast<int>(i) % w);
    return best;
}

std::vector<std::string> CaseLogSteps(const SimCase& c) { return LogSteps(c.Get("kvelin.log")); }

int FindStep(const std::vector<std::string>& steps, const std::string& text, int from) {
    // A negative from, such as an earlier search's -1, starts at the first step.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < steps.size(); ++i)
        if (steps[i] == text) return static_cast<int>(i);
    return -1;
}
