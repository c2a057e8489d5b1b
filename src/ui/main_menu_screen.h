// Drawing the main menu: the full repaint of a pass and the waiting turn's overlay.
#pragma once

#include <cstdint>

// Backdrop, title, item labels, values and the high score (hiScoreText must be fresh).
void DrawMainMenuScreen(uint8_t playerCount, uint8_t soundOn, uint8_t musicOn);
// One waiting turn: the highlight frame of the selected item, the pointer's shape by
// where it is, the decorations, the help lines and their arrowheads.
void DrawMainMenuWaitingTurn(int selection);
