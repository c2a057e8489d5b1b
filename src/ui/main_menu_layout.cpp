// What the main menu shows where: its items, mouse rows, decorations and help lines.
#include "ui/main_menu_layout.h"

#include "platform/cp852.h"
#include "platform/keyboard.h"

const MainMenuItem kMainMenuItems[kMenuItemCount] = {
    {"Nová hra"_cp, 2, 200, MenuValue::None, 188, 227, 'H', MenuAction::NewGame},
    {"Počet hráčů"_cp, 2, 240, MenuValue::PlayerCount, 228, 267, kKeyEnter, MenuAction::NextPlayerCount},
    {"Nápověda"_cp, 2, 280, MenuValue::None, 268, 307, 'N', MenuAction::Help},
    {"Zvuky na popředí"_cp, 14, 320, MenuValue::SoundOn, 308, 347, kKeyEnter, MenuAction::FlipSounds},
    {"Hudba na popředí"_cp, 14, 360, MenuValue::MusicOn, 348, 387, kKeyEnter, MenuAction::FlipMusic},
    {"Ukončit program"_cp, 4, 400, MenuValue::None, 388, 427, 'K', MenuAction::FullQuit},
};

// The big brace groups the game items, the small one the two setup switches; the
// maker's mark in the bottom right corner must end before the screen's edge.
const MenuDecoration kMainMenuDecorations[5] = {
    {"}", 3, 9, 2, 470, 222},
    {"Hra", 3, 3, 2, 490, 245},
    {"}", 3, 6, 14, 470, 333},
    {"Setup", 3, 1, 14, 485, 345},
    {"(c) tým"_cp, 2, 5, 6, 550, 465},
};

// Two pairs of strokes that turn the bars of "| |" in the left help line into an up
// arrow (head at the top of the first bar) and a down arrow (head at the foot of the second).
const MenuLine kHelpArrowheads[4] = {
    {257, 465, 256, 466},
    {260, 466, 259, 465},
    {268, 468, 267, 469},
    {265, 469, 264, 468},
};

const std::string_view kMainMenuHelpLeft = "<CTRL+R> Reset HiScore    Home, End, Enter; | | ;";
const std::string_view kMainMenuHelpRight = " H[hra], N[help], K[end] - Pohyb v hlavním menu"_cp;

int MainMenuRowAt(int y) {
    for (int i = 0; i < kMenuItemCount; ++i)
        if (y >= kMainMenuItems[i].rowTop && y <= kMainMenuItems[i].rowBottom) return i + 1;
    return 0;
}

bool InMainMenuArea(int x, int y) {
    return x >= kMenuAreaLeft && x <= kMenuAreaRight && y >= kMenuAreaTop && y <= kMenuAreaBottom;
}
