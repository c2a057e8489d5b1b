// The new-game sub-menu, left only with Q.
#pragma once

#include <cstdint>

void RunNewGameMenu(uint8_t& newGameResult);
