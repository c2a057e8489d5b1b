// What the main menu shows where: its items, mouse rows, decorations and help lines.
#pragma once

#include <cstdint>
#include <string_view>

// Item labels are drawn in the Euro font at x 100 and again at x 101 (bold); values at x 400.
inline constexpr int kMenuLabelX = 100;
inline constexpr int kMenuValueX = 400;
inline constexpr int kMenuItemCount = 6;

// The item area, all bounds inclusive: a row of 40 pixels per item from y 188 down.
inline constexpr int kMenuAreaLeft = 90;
inline constexpr int kMenuAreaRight = 455;
inline constexpr int kMenuAreaTop = 188;
inline constexpr int kMenuAreaBottom = 427;
inline constexpr int kMenuRowHeight = 40;

// What the item shows to the right of its label.
enum class MenuValue { None, PlayerCount, SoundOn, MusicOn };

// What Enter on the item does.
enum class MenuAction { NewGame, NextPlayerCount, Help, FlipSounds, FlipMusic, FullQuit };

struct MainMenuItem {
    std::string_view label;  // CP852
    int color;
    int labelY;
    MenuValue value;
    int rowTop, rowBottom;  // the mouse row, inclusive
    unsigned char clickKey;  // the key a click on the row stands for
    MenuAction onEnter;
};

// A text drawn on every waiting turn, left-justified and vertically centred.
struct MenuDecoration {
    std::string_view text;  // CP852
    int font, size, color;
    int x, y;
};

struct MenuLine {
    int x1, y1, x2, y2;
};

extern const MainMenuItem kMainMenuItems[kMenuItemCount];
extern const MenuDecoration kMainMenuDecorations[5];
extern const MenuLine kHelpArrowheads[4];
extern const std::string_view kMainMenuHelpLeft;
extern const std::string_view kMainMenuHelpRight;

// The item (1 to 6) whose mouse row holds y, or 0 when y lies outside the rows.
int MainMenuRowAt(int y);
// True when (x, y) lies in the item area, where the pointer is a hand.
bool InMainMenuArea(int x, int y);
