// The page's key presses as the PC's: a browser's names for a key and its place become DOS key codes.
// Neutral code (no browser call), so that the native tests can hold it to the PC's codes.
#pragma once

#include <string>

// The modifiers of a key event as the page sends them: the left Alt only; AltGr types characters.
enum WebKeyMods { kWebShift = 1, kWebCtrl = 2, kWebAlt = 4, kWebAltGr = 8 };

// The codes that the PC's keyboard gives for the press (one byte, or 0 and the scan code) into
// codes; how many, 0 for a key that gives none. key and code are the event's own names ("č" and
// "Digit4" on a Czech layout, "ArrowUp" and "ArrowUp").
int WebKeyCodes(const std::string& key, const std::string& code, int eventMods, unsigned char codes[2]);
