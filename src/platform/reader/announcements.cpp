// Announcements: the screen's texts compared with those last announced, told as a blind player needs them.
//
// A screen with a highlight is told by its title and the highlighted item when it opens, and
// then by the item whenever the highlight moves or the item's value changes; any other text that
// appears is told by its whole line, top to bottom (a help page, the credits' lines as they
// scroll in, the text screen's new rows, the go-to prompt's entry).
#include "platform/reader/announcements.h"

#include <cstdlib>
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

// Marks the texts that were not there before: a text still there, or moved up (a scrolling
// screen), is the same text. Returns how many were there.
int MarkNew(std::vector<ScreenText>& now, const std::vector<ScreenText>& before) {
    std::vector<unsigned char> taken(before.size(), 0);
    int matched = 0;
    for (ScreenText& t : now) {
        t.fresh = true;
        for (size_t j = 0; j < before.size() && t.fresh; ++j) {
            if (taken[j] || before[j].text != t.text) continue;
            if (std::abs(before[j].x1 - t.x1) > 2 || t.y1 > before[j].y1 + 2) continue;
            taken[j] = 1;
            t.fresh = false;
            ++matched;
        }
    }
    return matched;
}

// Adds a piece after the others, between them the separator; an empty piece adds nothing.
void AddPiece(std::string& out, const std::string& piece, const char* between) {
    if (piece.empty()) return;
    if (!out.empty()) out += between;
    out += piece;
}

// A text as said: UTF-8, without the blanks that pad it on the screen.
std::string Said(const std::string& cp852) {
    const size_t first = cp852.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return Cp852ToUtf8(std::string_view(cp852).substr(first, cp852.find_last_not_of(' ') - first + 1));
}

std::string FocusText(const std::vector<ScreenText>& texts) {
    std::string out;
    for (const ScreenText& t : texts)
        if (t.highlighted) AddPiece(out, Said(t.text), ": ");
    return out;
}

// The texts of one line that lie outside the highlight.
std::string LineText(const std::vector<ScreenText>& texts, int line) {
    std::string out;
    for (const ScreenText& t : texts)
        if (t.line == line && !t.highlighted) AddPiece(out, Said(t.text), " ");
    return out;
}

std::string Compose(std::vector<ScreenText>& now, bool graphics, std::string& focus) {
    const int matched = MarkNew(now, graphics ? announcedPage : announcedText);
    focus = FocusText(now);
    const bool opened = matched * 2 < static_cast<int>(now.size());
    std::string say;
    if (!focus.empty() && opened) {
        if (!now.front().highlighted) say = LineText(now, now.front().line);
        AddPiece(say, focus, "\n");
        return say;
    }
    if (focus != announcedFocus) say = focus;
    int lastLine = -1;
    for (const ScreenText& t : now) {
        if (!t.fresh || t.highlighted || t.line == lastLine) continue;
        lastLine = t.line;
        AddPiece(say, LineText(now, lastLine), "\n");
    }
    return say;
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
