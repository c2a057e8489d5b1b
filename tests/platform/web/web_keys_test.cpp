// The page's keys: what a browser reports for a press on a Czech or an English layout gives the
// PC's codes, Czech letters in code page 852, AltGr typing, extended keys with their scan codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_keys.h"

namespace {

std::vector<int> Codes(const std::string& key, const std::string& code, int mods) {
    unsigned char c[2] = {0xEE, 0xEE};
    int n = WebKeyCodes(key, code, mods, c);
    return std::vector<int>(c, c + n);
}

struct Press {
    const char* what;
    const char* key;
    const char* code;
    int mods;
    std::vector<int> codes;
};

TEST(WebKeys, PressesGiveThePcsCodes) {
    const Press presses[] = {
        // The Czech layout's top row and its other letters, small and capital, in CP852.
        {"č", "č", "Digit4", 0, {0x9F}},
        {"Č", "Č", "Digit4", kWebShift, {0xAC}},
        {"ř", "ř", "Digit5", 0, {0xFD}},
        {"Ř", "Ř", "Digit5", kWebShift, {0xFC}},
        {"ě", "ě", "Digit2", 0, {0xD8}},
        {"š", "š", "Digit3", 0, {0xE7}},
        {"ž", "ž", "Digit6", 0, {0xA7}},
        {"ý", "ý", "Digit7", 0, {0xEC}},
        {"á", "á", "Digit8", 0, {0xA0}},
        {"í", "í", "Digit9", 0, {0xA1}},
        {"é", "é", "Digit0", 0, {0x82}},
        {"ú", "ú", "BracketLeft", 0, {0xA3}},
        {"ů", "ů", "Semicolon", 0, {0x85}},
        {"ň on a dead caron", "ň", "KeyN", 0, {0xE5}},
        {"ť", "ť", "KeyT", 0, {0x9C}},
        {"ď", "ď", "KeyD", 0, {0xD4}},
        // AltGr types what the layout puts there; the browser reports Ctrl and Alt with it.
        {"AltGr+V is @", "@", "KeyV", kWebAltGr | kWebCtrl | kWebAlt, {0x40}},
        {"AltGr+E is € (not in CP852)", "€", "KeyE", kWebAltGr | kWebCtrl | kWebAlt, {}},
        // Plain text keys.
        {"a digit from the number row on an English layout", "4", "Digit4", 0, {'4'}},
        {"Space", " ", "Space", 0, {' '}},
        {"a dead key alone", "Dead", "Equal", 0, {}},
        {"a key the browser cannot name", "Unidentified", "", 0, {}},
        {"an empty key", "", "", 0, {}},
        // Keys with codes of their own, whatever the layout.
        {"Enter", "Enter", "Enter", 0, {13}},
        {"Escape", "Escape", "Escape", 0, {27}},
        {"Backspace", "Backspace", "Backspace", 0, {8}},
        {"Up", "ArrowUp", "ArrowUp", 0, {0, 72}},
        {"Down", "ArrowDown", "ArrowDown", 0, {0, 80}},
        {"Home", "Home", "Home", 0, {0, 71}},
        {"End", "End", "End", 0, {0, 79}},
        {"PgDn", "PageDown", "PageDown", 0, {0, 81}},
        {"F1", "F1", "F1", 0, {0, 59}},
        {"F10", "F10", "F10", 0, {0, 68}},
        {"Alt+F10", "F10", "F10", kWebAlt, {0, 113}},
        {"Ctrl+F10", "F10", "F10", kWebCtrl, {0, 103}},
        // Chords go by the letter the layout names, else by the key's place.
        {"Ctrl+R", "r", "KeyR", kWebCtrl, {18}},
        {"Ctrl+R with Caps Lock", "R", "KeyR", kWebCtrl, {18}},
        {"Ctrl+Z on a Czech QWERTZ layout (the key at Y's place)", "z", "KeyY", kWebCtrl, {26}},
        {"Alt+H", "h", "KeyH", kWebAlt, {0, 35}},
        {"Alt+2 on a Czech layout, whose top row types ě", "ě", "Digit2", kWebAlt, {0, 121}},
        {"Ctrl+č: no PC key", "č", "Digit4", kWebCtrl, {}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(Codes(p.key, p.code, p.mods), p.codes);
    }
}

}  // namespace
