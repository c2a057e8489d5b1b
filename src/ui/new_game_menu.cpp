// The new-game sub-menu: a framed panel of five items whose highlight follows the arrows
// and the mouse; none of the items acts yet, and Q leaves.
#include "ui/new_game_menu.h"

#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/cp852.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/reader.h"
#include "ui/menu_sounds.h"

namespace {

struct NewGameItem {
    std::string_view label;        // CP852
    int labelY;
    std::string_view description;  // CP852, shown at the foot of the screen
    int offset;                    // added to the highlight's y coordinates
};

constexpr int kNewGameItemCount = 5;

const NewGameItem kNewGameItems[kNewGameItemCount] = {
    {"START"_cp, 90, "Spustí zcela novou hru úplně od začátku"_cp, 0},
    {"NASTAVENÍ"_cp, 150, "Nastavení hračů (údaje, aktivnost), jméno uvaděče ..."_cp, 60},
    {"NAČTENÍ HRY"_cp, 210, "Načtení uložené hry a pokračování od místa uložení"_cp, 120},
    {"POKRAČOVÁNÍ"_cp, 270, "Pokračování v naposledy rozehrané hře (pokud již nebyla dohrána)"_cp, 180},
    {"ZPĚT DO MENU"_cp, 340, "Návrat zpět do hlavního menu"_cp, 250},
};

// The last item is told apart by its colours: red with a white edge, the others white
// with a red edge.
constexpr int kBackItem = 5;

// The highlight area of an item, edges included; the pointer in it selects the item.
constexpr int kHighlightLeft = 173;
constexpr int kHighlightRight = 465;
constexpr int kHighlightTop = 69;
constexpr int kHighlightBottom = 128;

// Dotted inner line, then a thick dashed outer one: the box around the title.
void DrawTitleBox() {
    SetColor(15);
    SetLineStyle(DottedLn, 0, NormWidth);
    Rectangle(250, 5, 390, 35);
    SetLineStyle(UserBitLn, 195, ThickWidth);
    Rectangle(249, 4, 391, 36);
    SetLineStyle(SolidLn, 0, NormWidth);
}

// The shadow, then three one-pixel borders round a dark-grey panel, which also wipes
// the previous highlight.
void DrawPanel() {
    SetFillStyle(InterleaveFill, 8);
    SetColor(0);
    Bar3D(173, 53, 475, 435, 0, true);
    SetFillStyle(EmptyFill, 0);
    SetColor(9);
    Bar3D(168, 48, 470, 430, 0, true);
    SetColor(3);
    Bar3D(169, 49, 469, 429, 0, true);
    SetColor(1);
    SetFillStyle(SolidFill, 8);
    Bar3D(170, 50, 468, 428, 0, true);
}

void DrawTitleAndItems() {
    SetTextJustify(CenterText, TopText);
    SetTextStyle(TriplexScrFont, 0, 1);
    SetColor(1);
    OutTextXY(321, 8, std::string("Nová hra"_cp));
    SetColor(14);
    OutTextXY(320, 7, std::string("Nová hra"_cp));

    // Edge colour first, one pixel lower; face colour over it.
    SetTextJustify(CenterText, CenterTextV);
    SetTextStyle(SansSerifFont, 0, 5);
    for (int i = 1; i <= kNewGameItemCount; ++i) {
        const NewGameItem& it = kNewGameItems[i - 1];
        SetColor(i == kBackItem ? 15 : 4);
        OutTextXY(320, it.labelY, std::string(it.label));
    }
    for (int i = 1; i <= kNewGameItemCount; ++i) {
        const NewGameItem& it = kNewGameItems[i - 1];
        SetColor(i == kBackItem ? 4 : 15);
        OutTextXY(320, it.labelY - 1, std::string(it.label));
    }
}

// The line lies outside the panel, so the old description is wiped in black first.
void DrawDescription(int selection) {
    SetTextStyle(SmallFont, 0, 4);
    SetTextJustify(LeftText, CenterTextV);
    SetColor(0);
    for (const NewGameItem& it : kNewGameItems) OutTextXY(11, 468, std::string(it.description));
    SetColor(4);
    OutTextXY(11, 468, std::string(kNewGameItems[selection - 1].description));
}

// A green frame inside a light-green one whose corner pixels stay unpainted.
void DrawHighlight(int selection) {
    const int o = kNewGameItems[selection - 1].offset;
    SetColor(2);
    Line(174, 70 + o, 463, 70 + o);
    Line(174, 70 + o, 174, 127 + o);
    Line(174, 127 + o, 464, 127 + o);
    Line(464, 70 + o, 464, 127 + o);
    SetColor(10);
    Line(174, 69 + o, 464, 69 + o);
    Line(173, 70 + o, 173, 127 + o);
    Line(174, 128 + o, 464, 128 + o);
    Line(465, 70 + o, 465, 127 + o);
    MarkHighlight(173, 69 + o, 465, 128 + o);
}

// The item whose highlight area holds (x, y), or 0.
int ItemAt(int x, int y) {
    if (x < kHighlightLeft || x > kHighlightRight) return 0;
    for (int i = 1; i <= kNewGameItemCount; ++i) {
        const int o = kNewGameItems[i - 1].offset;
        if (y >= kHighlightTop + o && y <= kHighlightBottom + o) return i;
    }
    return 0;
}

}  // namespace

void RunNewGameMenu(uint8_t& newGameResult) {
    ClearDevice();
    int newGameSelection = 1;
    newGameResult = ' ';
    LogStep("Vytvari se lemovani menu Nova hra", logStepCounter);
    DrawTitleBox();
    LogStep("Kresli se pozadi a polozky pro menu Nova hra", logStepCounter);

    do {
        DrawPanel();
        DrawTitleAndItems();
        DrawDescription(newGameSelection);
        DrawHighlight(newGameSelection);

        if (soundOn == 1 && MouseButtons() != 1) PlayTone(30, 30);

        while (!KeyPressed() && MouseButtons() != 1) {
        }

        unsigned char key = ' ';
        const int x = MouseX();
        const int y = MouseY();
        const int item = ItemAt(x, y);
        if (item != 0) newGameSelection = item;
        if (MouseButtons() == 1) {
            if (soundOn == 1) PlayTone(300, 33);
        } else {
            key = ReadKey();
        }

        // An extended key is judged by its scan code, so PgDn (81) and Alt+F10 (113) are Q too.
        if (key == 0) {
            LogStep("Zjistuje se stisknute tlacitko", logStepCounter);
            key = ReadKey();
            if (key == kScanUp) --newGameSelection;
            if (key == kScanDown) ++newGameSelection;
            if (newGameSelection > kNewGameItemCount) newGameSelection = 1;
            if (newGameSelection < 1) newGameSelection = kNewGameItemCount;
        }
        if (UpCase(key) == 'Q') newGameResult = 'Q';
    } while (newGameResult != 'Q');

    LogStep("Navrat z menu...", logStepCounter);
}
