// The graphical main menu.
#pragma once

#include <cstdint>

void RunMainMenu(uint8_t& playerCount, uint8_t& soundOn, uint8_t& musicOn);
