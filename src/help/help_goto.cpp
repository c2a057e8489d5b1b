// The viewer's go-to prompt: its box, the entry of a percentage and the search forwards to it.
#include "help/help_goto.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "help/help_position.h"
#include "help/help_state.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/timer.h"

std::string goToText;
uint8_t goToCount = 0;
uint8_t goToTarget = 0;

// The three rising tones that announce the prompt.
constexpr int kGoToTones[3] = {820, 1050, 1250};
constexpr int kGoToToneMs = 300;

void DrawGoToBox() {
    LogStep("Nakresleni tabulky \"Jdi na..\"", logStepCounter);
    SetFillStyle(SolidFill, 15);
    Bar(260, 210, 390, 270);
    SetFillStyle(SolidFill, 7);
    Bar(261, 211, 389, 269);
    SetFillStyle(SolidFill, 8);
    Bar(262, 212, 388, 268);
}

uint8_t ParsePercent(const std::string& text) {
    LogStep("Priprava hledani radku Napovedy", logStepCounter);
    int weight = 1;
    for (std::size_t i = 1; i < text.size(); ++i) weight *= 10;
    int value = 0;
    for (char digit : text) {
        value += (digit - '0') * weight;
        weight /= 10;
    }
    return static_cast<uint8_t>(value < 100 ? value : 100);
}

namespace {

// The entry moves one pixel right with every digit; the "%" stays put.
void ShowGoToEntry() {
    SetColor(14);
    OutTextXY(280 + goToCount, 235, goToText);
    SetColor(15);
    OutTextXY(340, 235, "%");
}

// The entry is read into the viewer's own key, which is Enter when the prompt closes: a
// click on the next page, which reads no key, then turns the page and opens no new prompt.
void ReadGoToEntry(unsigned char& key) {
    LogStep("Zadani hledaneho radku", logStepCounter);
    SetTextJustify(LeftText, CenterTextV);
    // The backdrop's gaps are background pixels: they show brown while the prompt is open.
    SetBkColor(6);
    SetTextStyle(SansSerifFont, 0, 4);
    DrawGoToBox();
    if (soundOn == 1) {
        for (int hz : kGoToTones) {
            Sound(hz);
            Delay(kGoToToneMs);
        }
        NoSound();
    }
    ShowGoToEntry();
    // An extended key takes two passes (0, then its scan code); neither is a digit.
    do {
        key = ReadKey();
        DrawGoToBox();
        bool digit = key >= '0' && key <= '9';
        if (goToCount < 4 && digit && !(goToText == "0" && key == '0')) {
            if (goToText == "0") goToText.clear();
            goToText += static_cast<char>(key);
            ++goToCount;
        }
        if (key == kKeyBackspace) {
            goToText.assign(1, '0');
            goToCount = 1;
        }
        ShowGoToEntry();
    } while (key != kKeyEnter);
    goToTarget = ParsePercent(goToText);
}

// Lines skipped here are neither drawn nor applied: their markup changes nothing.
void SearchForTarget() {
    LogStep("Hledani radku", logStepCounter);
    while (HelpPercentBelow(helpLinesRead, helpLinesCounted, Eof(helpFile), goToTarget)) {
        std::string skipped;
        IOCheck(ReadLn(helpFile, skipped));
        ++helpLinesRead;
    }
}

void RestorePageSettings() {
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetTextJustify(CenterText, CenterTextV);
    SetColor(2);
    SetTextStyle(SmallFont, 0, 5);
    SetBkColor(0);
}

}  // namespace

void RunGoTo(unsigned char& key) {
    ReadGoToEntry(key);
    SearchForTarget();
    RestorePageSettings();
}
