// The PC keyboard's keys and the DOS codes they give, plain and with Shift, Ctrl or Alt.
#include "platform/input/keytable.h"

#include <cstring>

namespace {

// 256 is one above the largest byte, so a single int can hold either a character code (0 to 255)
// or an extended key, and Encode tells them apart with one comparison.
constexpr int X = 0x100;     // X + n: an extended key, 0 and then scan code n
// Negative, so it can match neither a character nor an extended key.
constexpr int kNone = -1;    // the combination gives no code

// The rows of kKeys are filled by position, so a change in the order of these fields must be made
// in every row too.
struct KeyRow {
    PcKey key;
    const char* name;
    int plain, shift, ctrl, alt;
};

// Both lookups scan this table and take the first match, so each key and each name may stand in
// one row only. PcKey::None has no row and therefore gives no codes. Ctrl with a letter gives its
// place in the alphabet: R is the 18th, so 18.
constexpr KeyRow kKeys[] = {
    {PcKey::Esc, "Esc", 27, 27, 27, X + 1},
    {PcKey::Enter, "Enter", 13, 13, 10, X + 28},
    {PcKey::Backspace, "Backspace", 8, 8, 127, X + 14},
    {PcKey::Tab, "Tab", 9, X + 15, X + 148, X + 165},
    {PcKey::Space, "Space", 32, 32, 32, 32},
    {PcKey::Up, "Up", X + 72, X + 72, X + 141, X + 152},
    {PcKey::Down, "Down", X + 80, X + 80, X + 145, X + 160},
    {PcKey::Left, "Left", X + 75, X + 75, X + 115, X + 155},
    {PcKey::Right, "Right", X + 77, X + 77, X + 116, X + 157},
    {PcKey::Home, "Home", X + 71, X + 71, X + 119, X + 151},
    {PcKey::End, "End", X + 79, X + 79, X + 117, X + 159},
    {PcKey::PgUp, "PgUp", X + 73, X + 73, X + 132, X + 153},
    {PcKey::PgDn, "PgDn", X + 81, X + 81, X + 118, X + 161},
    {PcKey::Ins, "Ins", X + 82, X + 82, X + 146, X + 162},
    {PcKey::Del, "Del", X + 83, X + 83, X + 147, X + 163},
    {PcKey::F1, "F1", X + 59, X + 84, X + 94, X + 104},
    {PcKey::F2, "F2", X + 60, X + 85, X + 95, X + 105},
    {PcKey::F3, "F3", X + 61, X + 86, X + 96, X + 106},
    {PcKey::F4, "F4", X + 62, X + 87, X + 97, X + 107},
    {PcKey::F5, "F5", X + 63, X + 88, X + 98, X + 108},
    {PcKey::F6, "F6", X + 64, X + 89, X + 99, X + 109},
    {PcKey::F7, "F7", X + 65, X + 90, X + 100, X + 110},
    {PcKey::F8, "F8", X + 66, X + 91, X + 101, X + 111},
    {PcKey::F9, "F9", X + 67, X + 92, X + 102, X + 112},
    {PcKey::F10, "F10", X + 68, X + 93, X + 103, X + 113},
    {PcKey::F11, "F11", X + 133, X + 135, X + 137, X + 139},
    {PcKey::F12, "F12", X + 134, X + 136, X + 138, X + 140},
    {PcKey::A, "A", 'a', 'A', 1, X + 30},
    {PcKey::B, "B", 'b', 'B', 2, X + 48},
    {PcKey::C, "C", 'c', 'C', 3, X + 46},
    {PcKey::D, "D", 'd', 'D', 4, X + 32},
    {PcKey::E, "E", 'e', 'E', 5, X + 18},
    {PcKey::F, "F", 'f', 'F', 6, X + 33},
    {PcKey::G, "G", 'g', 'G', 7, X + 34},
    {PcKey::H, "H", 'h', 'H', 8, X + 35},
    {PcKey::I, "I", 'i', 'I', 9, X + 23},
    {PcKey::J, "J", 'j', 'J', 10, X + 36},
    {PcKey::K, "K", 'k', 'K', 11, X + 37},
    {PcKey::L, "L", 'l', 'L', 12, X + 38},
    {PcKey::M, "M", 'm', 'M', 13, X + 50},
    {PcKey::N, "N", 'n', 'N', 14, X + 49},
    {PcKey::O, "O", 'o', 'O', 15, X + 24},
    {PcKey::P, "P", 'p', 'P', 16, X + 25},
    {PcKey::Q, "Q", 'q', 'Q', 17, X + 16},
    {PcKey::R, "R", 'r', 'R', 18, X + 19},
    {PcKey::S, "S", 's', 'S', 19, X + 31},
    {PcKey::T, "T", 't', 'T', 20, X + 20},
    {PcKey::U, "U", 'u', 'U', 21, X + 22},
    {PcKey::V, "V", 'v', 'V', 22, X + 47},
    {PcKey::W, "W", 'w', 'W', 23, X + 17},
    {PcKey::X, "X", 'x', 'X', 24, X + 45},
    {PcKey::Y, "Y", 'y', 'Y', 25, X + 21},
    {PcKey::Z, "Z", 'z', 'Z', 26, X + 44},
    {PcKey::D1, "1", '1', '!', kNone, X + 120},
    {PcKey::D2, "2", '2', '@', X + 3, X + 121},
    {PcKey::D3, "3", '3', '#', kNone, X + 122},
    {PcKey::D4, "4", '4', '$', kNone, X + 123},
    {PcKey::D5, "5", '5', '%', kNone, X + 124},
    {PcKey::D6, "6", '6', '^', 30, X + 125},
    {PcKey::D7, "7", '7', '&', kNone, X + 126},
    {PcKey::D8, "8", '8', '*', kNone, X + 127},
    {PcKey::D9, "9", '9', '(', kNone, X + 128},
    {PcKey::D0, "0", '0', ')', kNone, X + 129},
    {PcKey::Minus, "Minus", '-', '_', 31, X + 130},
    {PcKey::Equals, "Equals", '=', '+', kNone, X + 131},
};

// Other spellings the simulator's scripts accept.
struct Alias {
    const char* alias;
    // Must match a name in kKeys exactly, or the alias finds no row.
    const char* name;
};
// No replacement name is itself an alias, so the order of the pairs does not matter to FindByName,
// which keeps scanning after a match.
constexpr Alias kAliases[] = {
    {"Escape", "Esc"}, {"Return", "Enter"}, {"PageUp", "PgUp"}, {"PageDown", "PgDn"},
    {"PgDown", "PgDn"}, {"Insert", "Ins"}, {"Delete", "Del"}, {"BS", "Backspace"},
};

// Returns how many codes it wrote and leaves the rest of the array alone. Enter's 13 gives one
// code, 13; Up's X + 72 is 328 and gives two, 0 and 72.
int Encode(int value, unsigned char codes[2]) {
    if (value == kNone) return 0;
    if (value >= X) {
        codes[0] = 0;
        // The scan code must fit in a byte: the table's highest, X + 165 for Alt+Tab, comes out as
        // 165.
        codes[1] = static_cast<unsigned char>(value - X);
        return 2;
    }
    codes[0] = static_cast<unsigned char>(value);
    return 1;
}

// The match is exact and case-sensitive. The row returned belongs to the constant table, so it
// outlives the name passed in.
const KeyRow* FindByName(const char* name) {
    for (const Alias& a : kAliases)
        if (std::strcmp(a.alias, name) == 0) name = a.name;
    for (const KeyRow& row : kKeys)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

}  // namespace

int DosKeyCodes(PcKey key, int modifiers, unsigned char codes[2]) {
    for (const KeyRow& row : kKeys) {
        if (row.key != key) continue;
        // Alt wins over Ctrl, and Ctrl over Shift, as the BIOS decides.
        if (modifiers & ModAlt) return Encode(row.alt, codes);
        // The first modifier that applies decides alone, with no falling back: Ctrl+1 gives
        // nothing rather than a plain 1, and Ctrl+Shift+F1 gives 0 and 94 as Ctrl+F1 does.
        if (modifiers & ModCtrl) return Encode(row.ctrl, codes);
        if (modifiers & ModShift) return Encode(row.shift, codes);
        return Encode(row.plain, codes);
    }
    return 0;
}

// Whenever this returns false, count is 0, for an unknown name as for a known key whose
// combination gives no code.
bool DosKeyCodesByName(const std::string& name, unsigned char codes[2], int& count) {
    count = 0;
    // Any single character passes straight through, even one without a row such as a semicolon,
    // and a small letter stays small.
    if (name.size() == 1) {
        codes[0] = static_cast<unsigned char>(name[0]);
        count = 1;
        return true;
    }
    int modifiers = ModNone;
    std::string rest = name;
    // Prefixes may be stacked in any order: CtrlAltX loses Ctrl, then Alt, and leaves X with both
    // bits set, which DosKeyCodes then treats as Alt+X.
    for (;;) {
        // A prefix is taken off only when something follows it, so a bare "Shift" stays whole,
        // finds no row and is refused.
        if (rest.rfind("Shift", 0) == 0 && rest.size() > 5) {
            modifiers |= ModShift;
            rest = rest.substr(5);
        } else if (rest.rfind("Ctrl", 0) == 0 && rest.size() > 4) {
            modifiers |= ModCtrl;
            rest = rest.substr(4);
        } else if (rest.rfind("Alt", 0) == 0 && rest.size() > 3) {
            modifiers |= ModAlt;
            rest = rest.substr(3);
        } else {
            break;
        }
    }
    const KeyRow* row = FindByName(rest.c_str());
    // A bare letter or digit name without a modifier is the character itself, handled above.
    if (!row || (modifiers == ModNone && rest.size() == 1)) return false;
    // CtrlR arrives here as R with ModCtrl and gives the one code 18; Ctrl1 finds its row but gets
    // no code, so the name is refused.
    count = DosKeyCodes(row->key, modifiers, codes);
    return count > 0;
}
