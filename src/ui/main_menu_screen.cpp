// Drawing the main menu: the full repaint of a pass and the waiting turn's overlay.
#include "ui/main_menu_screen.h"

#include <string>

#include "app/globals.h"
#include "platform/cp852.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/reader.h"
#include "ui/backdrop.h"
#include "ui/main_menu_layout.h"

namespace {

// The text beside an item, or "" when it shows none (a player count outside 1 to 10
// shows nothing either).
std::string ValueText(MenuValue value, uint8_t playerCount, uint8_t soundOn, uint8_t musicOn) {
    switch (value) {
        case MenuValue::PlayerCount:
            return playerCount >= 1 && playerCount <= 10 ? std::to_string(playerCount) : "";
        case MenuValue::SoundOn:
            return soundOn == 1 ? "ON" : "OFF";
        case MenuValue::MusicOn:
            return musicOn == 1 ? "ON" : "OFF";
        case MenuValue::None:
            break;
    }
    return "";
}

void DrawItemValue(int item, uint8_t playerCount, uint8_t soundOn, uint8_t musicOn) {
    const MainMenuItem& it = kMainMenuItems[item - 1];
    std::string text = ValueText(it.value, playerCount, soundOn, musicOn);
    if (!text.empty()) OutTextXY(kMenuValueX, it.labelY, text);
}

}  // namespace

void DrawMainMenuScreen(uint8_t playerCount, uint8_t soundOn, uint8_t musicOn) {
    DrawMenuBackdrop();

    // The question mark stands behind the title's last letter; 137 keeps only its
    // low four bits and shows light blue.
    SetTextJustify(CenterText, CenterTextV);
    SetColor(137);
    SetTextStyle(SansSerifFont, 0, 7);
    OutTextXY(333, 50, "?");
    SetColor(15);
    SetTextStyle(GothicFont, 0, 5);
    OutTextXY(177, 33, "Kvelinada");

    SetTextJustify(LeftText, CenterTextV);
    SetTextStyle(EuroFont, 0, 1);
    for (const MainMenuItem& it : kMainMenuItems) {
        std::string label(it.label);
        SetColor(it.color);
        OutTextXY(kMenuLabelX, it.labelY, label);
        OutTextXY(kMenuLabelX + 1, it.labelY, label);
    }

    SetColor(15);
    SetTextStyle(SimplexFont, 0, 4);
    DrawItemValue(4, playerCount, soundOn, musicOn);
    DrawItemValue(5, playerCount, soundOn, musicOn);
    DrawItemValue(2, playerCount, soundOn, musicOn);

    SetTextStyle(SansSerifFont, 0, 2);
    SetColor(3);
    OutTextXY(211, 150, "HiScore:");
    SetColor(5);
    OutTextXY(300, 150, hiScoreText + std::string(" Kč"_cp));
}

void DrawMainMenuWaitingTurn(int selection) {
    const int t = kMenuAreaTop + kMenuRowHeight * (selection - 1);
    const int b = t + kMenuRowHeight - 1;
    SetColor(7);
    Line(kMenuAreaLeft, t, kMenuAreaRight, t);
    Line(kMenuAreaLeft, t, kMenuAreaLeft, b);
    Line(kMenuAreaLeft, b, kMenuAreaRight, b);
    Line(kMenuAreaRight, t, kMenuAreaRight, b);
    MarkHighlight(kMenuAreaLeft, t, kMenuAreaRight, b);

    // Two separate queries, as the driver is asked for each coordinate on its own.
    const int x = MouseX();
    const int y = MouseY();
    if (InMainMenuArea(x, y))
        MouseSetGraphicsCursor(4, 0, HandCursor);
    else
        MouseSetGraphicsCursor(0, 0, ArrowCursor);

    for (const MenuDecoration& d : kMainMenuDecorations) {
        SetTextStyle(d.font, 0, d.size);
        SetColor(d.color);
        OutTextXY(d.x, d.y, std::string(d.text));
    }

    SetColor(15);
    SetTextStyle(SmallFont, 0, 4);
    OutTextXY(11, 465, std::string(kMainMenuHelpLeft));
    OutTextXY(276, 465, std::string(kMainMenuHelpRight));
    for (const MenuLine& l : kHelpArrowheads) Line(l.x1, l.y1, l.x2, l.y2);
}
