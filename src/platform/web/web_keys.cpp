// The page's key presses as the PC's keyboard gives them, by the browser's names for the keys.
#include "platform/web/web_keys.h"

#include <cstddef>

#include "platform/cp852.h"
#include "platform/input/keytable.h"

namespace {

struct DomKey {
    const char* key;
    PcKey pc;
};

// Keys that give codes of their own whatever the modifiers, by the browser's key names
// (the keypad without Num Lock gives the same names as the keys it stands for).
constexpr DomKey kKeys[] = {
    {"Escape", PcKey::Esc},    {"Enter", PcKey::Enter},   {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},       {"ArrowUp", PcKey::Up},    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},
    {"End", PcKey::End},       {"PageUp", PcKey::PgUp},   {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins},    {"Delete", PcKey::Del},
    {"F1", PcKey::F1}, {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4},
    {"F5", PcKey::F5}, {"F6", PcKey::F6}, {"F7", PcKey::F7}, {"F8", PcKey::F8},
    {"F9", PcKey::F9}, {"F10", PcKey::F10}, {"F11", PcKey::F11}, {"F12", PcKey::F12},
};

PcKey Offset(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

// Letters, digits and the two keys beside them count only with Ctrl or Alt (plain, they are
// text). The letter as the layout names it decides first, then the key's place, so that
// Alt+digit works on layouts whose top row has letters.
PcKey ChordKey(const std::string& key, const std::string& code) {
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return Offset(PcKey::A, key[0] - 'a');
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return Offset(PcKey::A, key[0] - 'A');
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return Offset(PcKey::A, code[3] - 'A');
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? PcKey::D0 : Offset(PcKey::D1, code[5] - '1');
    if (code == "Minus") return PcKey::Minus;
    if (code == "Equal") return PcKey::Equals;
    if (code == "Space") return PcKey::Space;
    return PcKey::None;
}

}  // namespace

int WebKeyCodes(const std::string& key, const std::string& code, int eventMods, unsigned char codes[2]) {
    int mods = 0;
    if (eventMods & kWebShift) mods |= ModShift;
    if (!(eventMods & kWebAltGr)) {
        if (eventMods & kWebCtrl) mods |= ModCtrl;
        if (eventMods & kWebAlt) mods |= ModAlt;
    }
    for (const DomKey& k : kKeys)
        if (key == k.key) return DosKeyCodes(k.pc, mods, codes);
    if (mods & (ModCtrl | ModAlt)) return DosKeyCodes(ChordKey(key, code), mods, codes);
    // A key that types one character (a dead key's name is longer): the character in code
    // page 852; one that the code page lacks cannot be typed on the PC either.
    std::size_t i = 0;
    char32_t c = cp852::DecodeUtf8(key.data(), key.size(), i);
    if (i != key.size()) return 0;
    int b = cp852::FromUnicode(c);
    if (b < 32) return 0;
    codes[0] = static_cast<unsigned char>(b);
    return 1;
}

