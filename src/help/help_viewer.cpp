// The paged help viewer: the missing-file screen, the count pass, the page loop and its wait.
#include "help/help_viewer.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "help/help_goto.h"
#include "help/help_markup.h"
#include "help/help_position.h"
#include "help/help_state.h"
#include "platform/cp852.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "ui/backdrop.h"

// The page is full once the next line would stand at y 410 or further down.
constexpr int kHelpFirstLineY = 50;
constexpr int kHelpPageBottomY = 410;

namespace {

void Tone(int hz, int ms) {
    Sound(hz);
    Delay(ms);
    NoSound();
}

bool LeftButtonAlone() { return MouseButtons() == 1; }

// Waits for a key or the left button; a key is taken (both codes of an extended one), a click
// takes nothing. Gives the key's code, the scan code for an extended key, or keeps key for a click.
void WaitForKeyOrClick(unsigned char& key) {
    while (!KeyPressed() && !LeftButtonAlone()) {
    }
    if (LeftButtonAlone()) return;
    key = ReadKey();
    if (key == 0) key = ReadKey();
}

void ShowMissingFileScreen() {
    DrawMenuBackdrop();
    SetTextStyle(SansSerifFont, 0, 3);
    SetColor(4);
    OutTextXY(320, 240, "Nenalezen soubor HELP.TXT");
    LogStep("Soubor nenalezen", logStepCounter);
    if (soundOn == 1) Tone(900, 100);
    unsigned char key = 0;
    WaitForKeyOrClick(key);
}

void CountHelpLines() {
    LogStep("Zjistuje se delka souboru Napovedy", logStepCounter);
    // Even an empty file gives one (empty, counted) line.
    do {
        std::string line;
        IOCheck(ReadLn(helpFile, line));
        if (IsCountedHelpLine(line)) ++helpLinesCounted;
    } while (!Eof(helpFile));
    IOCheck(Close(helpFile));
    IOCheck(Reset(helpFile));
}

void DrawHelpPage() {
    DrawMenuBackdrop();
    SetColor(11);
    SetTextStyle(TriplexScrFont, 0, 4);
    OutTextXY(320, 13, std::string("Nápověda"_cp));
    SetColor(2);
    SetTextStyle(SmallFont, 0, 5);
    helpLineY = kHelpFirstLineY;
    LogStep("Vypsani jedne obrazovky Napovedy", logStepCounter);
    // Past the end of the file the page fills with empty lines, each with its tick.
    while (helpLineY < kHelpPageBottomY) {
        ++helpLinesRead;
        std::string line;
        IOCheck(ReadLn(helpFile, line));
        ApplyHelpLine(line);
        if (soundOn == 1) Tone(22, 11);
    }
}

void DrawHelpFooter() {
    SetColor(12);
    SetTextStyle(SmallFont, 0, 4);
    SetTextJustify(CenterText, CenterTextV);
    OutTextXY(320, 450, std::string("Stiskněte cokoliv pro pokračování"_cp));
    LogStep("Vypis pozice v Napovede", logStepCounter);
    int64_t percent = HelpPercentRounded(helpLinesRead, helpLinesCounted, Eof(helpFile));
    std::string position = MakeHelpPositionText(percent);
    SetColor(7);
    SetTextStyle(TriplexFont, 0, 2);
    OutTextXY(600, 15, position);
}

}  // namespace

void RunHelpViewer() {
    MouseSetGraphicsCursor(0, 0, BlackArrowCursor);
    LogStep("Kontrola pritomnosti napovedy", logStepCounter);
    Assign(helpFile, "help.txt");
    int opened = Reset(helpFile);
    SetTextJustify(CenterText, CenterTextV);
    if (opened != 0) {
        ShowMissingFileScreen();
        return;
    }
    EnsureHelpFile();
    helpAlign = 1;
    helpTextX = 320;
    helpQuit = 0;
    helpLinesCounted = 0;
    helpLinesRead = 0;
    CountHelpLines();

    // A click reads no key; starting from 0 it can never stand for Q or G.
    unsigned char key = 0;
    for (;;) {
        DrawHelpPage();
        DrawHelpFooter();
        LogStep("Cekani na stisk klavesy", logStepCounter);
        WaitForKeyOrClick(key);
        goToCount = 1;
        // An extended key is judged by its scan code: PgDn and Alt+F10 quit, Home and Ctrl+F10 go to.
        if (key == 'Q' || key == 'q') helpQuit = 1;
        goToText.assign(1, '0');
        if (key == 'G' || key == 'g') RunGoTo(key);
        if (soundOn == 1) Tone(77, 22);
        if (Eof(helpFile) || helpQuit == 1) break;
    }
    LogStep("Uzavreni napovedy", logStepCounter);
    IOCheck(Close(helpFile));
}
