// Announcements: the screen's texts compared with those last announced, told as a blind player needs them.
//
// A screen with a highlight is told by its title and the highlighted item when it opens, and
// then by the item whenever the highlight moves or the item's value changes; any other text that
// appears is told by its whole line, top to bottom (a help page, the credits' lines as they
// scroll in, the text screen's new rows, the go-to prompt's entry).
#include "platform/reader/announcements.h"

#include <vector>

#include "platform/backend.h"
#include "platform/cp852.h"
#include "platform/reader/screen_text.h"

namespace {

constexpr uint64_t kNone = ~0ull;

// The screens as last announced: the graphics page's and the text screen's, each kept while
// the other shows (the farewell is told without the start-up's lines still above it).
std::vector<ScreenText> announcedPage, announcedText;
std::string announcedFocus;         // the highlighted item as last announced
uint64_t lastSayUs = kNone;
uint64_t dueUs = kNone;
uint64_t seenGeneration = 0;        // the graphics texts last looked at
bool seenGraphics = false;
std::string layerSent;              // what the text layer shows

// A text still there, or moved up (a scrolling screen), is the same text.
std::vector<bool> Unmatched(const std::vector<ScreenText>& now, const std::vector<ScreenText>& before, int& matched) {
    std::vector<bool> taken(before.size(), false), unmatched(now.size(), true);
    matched = 0;
    for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = 0; j < before.size(); ++j) {
            if (taken[j] || before[j].text != now[i].text) continue;
            if (std::abs(before[j].x1 - now[i].x1) > 2 || now[i].y1 > before[j].y1 + 2) continue;
            taken[j] = true;
            unmatched[i] = false;
            ++matched;
            break;
        }
    return unmatched;
}

// The blanks that pad a text on the screen are not said.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& whole : parts) {
        const std::string p = Trimmed(whole);
        if (p.empty()) continue;
        if (!out.empty()) out += between;
        out += p;
    }
    return out;
}

std::string FocusText(const std::vector<ScreenText>& texts) {
    std::vector<std::string> parts;
    for (const ScreenText& t : texts)
        if (t.highlighted) parts.push_back(Cp852ToUtf8(t.text));
    return Joined(parts, ": ");
}

// The texts of one line that lie outside the highlight.
std::string LineText(const std::vector<ScreenText>& texts, int line) {
    std::vector<std::string> parts;
    for (const ScreenText& t : texts)
        if (t.line == line && !t.highlighted) parts.push_back(Cp852ToUtf8(t.text));
    return Joined(parts, " ");
}

std::string Compose(const std::vector<ScreenText>& now, bool graphics, std::string& focus) {
    int matched = 0;
    std::vector<bool> unmatched = Unmatched(now, graphics ? announcedPage : announcedText, matched);
    focus = FocusText(now);
    const bool opened = matched * 2 < static_cast<int>(now.size());
    std::vector<std::string> parts;
    if (!focus.empty() && opened) {
        if (!now.front().highlighted) parts.push_back(LineText(now, now.front().line));
        parts.push_back(focus);
        return Joined(parts, "\n");
    }
    if (focus != announcedFocus) parts.push_back(focus);
    int lastLine = -1;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!unmatched[i] || now[i].highlighted || now[i].line == lastLine) continue;
        lastLine = now[i].line;
        parts.push_back(LineText(now, lastLine));
    }
    return Joined(parts, "\n");
}

// The page's text layer: a text a line, "x1 y1 x2 y2 highlighted text" in screen pixels.
void SendLayer(const std::vector<ScreenText>& now, bool graphics) {
    std::string layer = graphics ? "graphics\n" : "text\n";
    for (const ScreenText& t : now)
        layer += std::to_string(t.x1) + ' ' + std::to_string(t.y1) + ' ' + std::to_string(t.x2) + ' ' +
                 std::to_string(t.y2) + ' ' + (t.highlighted ? '1' : '0') + ' ' + Cp852ToUtf8(t.text) + '\n';
    if (layer == layerSent) return;
    layerSent = layer;
    BkScreenText(layer);
}

void Turn(bool graphics, uint64_t nowUs, bool atOnce) {
    // The graphics texts are kept as drawn; only the text screen must be read afresh.
    if (graphics && seenGraphics && ScreenTextGeneration() == seenGeneration && dueUs == kNone) return;
    seenGraphics = graphics;
    seenGeneration = ScreenTextGeneration();
    std::vector<ScreenText> now = ScreenTexts(graphics);
    SendLayer(now, graphics);
    std::string focus;
    std::string say = Compose(now, graphics, focus);
    if (say.empty()) {
        dueUs = kNone;
    } else if (!atOnce && lastSayUs != kNone && nowUs < lastSayUs + kAnnounceGapUs) {
        dueUs = lastSayUs + kAnnounceGapUs;
        return;
    } else {
        dueUs = kNone;
        lastSayUs = nowUs;
        BkAnnounce(say);
    }
    (graphics ? announcedPage : announcedText) = std::move(now);
    announcedFocus = focus;
}

}  // namespace

void ReaderTurn(bool graphics, uint64_t nowUs) { Turn(graphics, nowUs, false); }

uint64_t ReaderDueUs() { return dueUs; }

void ReaderFlush(bool graphics) {
    if (dueUs != kNone) Turn(graphics, BkNowUs(), true);
}

void ReaderEnd(bool graphics) { Turn(graphics, BkNowUs(), true); }

void ReaderResetForTests() {
    announcedPage.clear();
    announcedText.clear();
    announcedFocus.clear();
    lastSayUs = kNone;
    dueUs = kNone;
    seenGeneration = 0;
    seenGraphics = false;
    layerSent.clear();
}

std::string AnnouncementOnOneLine(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '\n') out += " / ";
        else out += c;
    }
    return out;
}
