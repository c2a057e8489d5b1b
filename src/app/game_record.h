// The game record "zaznam.spk": who plays the new game being set up, rewritten in every pass.
#pragma once

#include <cstdint>

void BeginGameRecord(uint8_t playerCount);
void EndGameRecord(uint8_t newGameResult);
