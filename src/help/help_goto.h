// The viewer's go-to prompt: its box, the entry of a percentage and the search forwards to it.
#pragma once

#include <cstdint>
#include <string>

extern std::string goToText;  // the digits typed, "0" while none is
extern uint8_t goToCount;     // 1 + the number of digits typed
extern uint8_t goToTarget;    // the percentage asked for, 0 to 100

void DrawGoToBox();
uint8_t ParsePercent(const std::string& text);

// The prompt, the search that skips lines without applying them, and the page settings put back.
// The prompt's keys go into the viewer's key, which it leaves at Enter.
void RunGoTo(unsigned char& key);
