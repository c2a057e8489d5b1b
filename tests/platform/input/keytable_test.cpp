// The DOS key table: the codes that ReadKey gives for each key the program and the scripts use.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/keytable.h"

namespace {

// Gives exactly the codes DosKeyCodes reports: its return value is how many bytes of c it filled,
// and only those are copied. A count of 0 makes an empty vector. Two bytes are enough for the
// longest answer, a 0 followed by a scan code.
std::vector<int> Codes(PcKey key, int mods) {
    unsigned char c[2];
    int n = DosKeyCodes(key, mods, c);
    return std::vector<int>(c, c + n);
}

// Unlike Codes, this marks a refused name with -1, a value no unsigned char can hold, so a refusal
// can't pass for a real code or for an empty answer.
std::vector<int> Named(const std::string& name) {
    unsigned char c[2];
    int n = 0;
    if (!DosKeyCodesByName(name, c, n)) return {-1};
    return std::vector<int>(c, c + n);
}

struct KeyCase {
    PcKey key;
    int mods;
    std::vector<int> codes;
};

TEST(KeyTable, CodesThatTheScreensTestFor) {
    // A leading 0 marks an extended key, and without it the second number would be ambiguous:
    // Alt+F10 is 0, 113, while a plain 113 is the letter q. Ctrl with a letter gives its place in
    // the alphabet, so R is 18. The Alt digits run from 1 at 120, with 0 last at 129.
    const KeyCase cases[] = {
        {PcKey::Home, ModNone, {0, 71}},      {PcKey::Up, ModNone, {0, 72}},
        {PcKey::End, ModNone, {0, 79}},       {PcKey::Down, ModNone, {0, 80}},
        {PcKey::PgDn, ModNone, {0, 81}},      {PcKey::Left, ModNone, {0, 75}},
        {PcKey::F10, ModCtrl, {0, 103}},      {PcKey::F10, ModAlt, {0, 113}},
        {PcKey::Backspace, ModNone, {8}},     {PcKey::Enter, ModNone, {13}},
        {PcKey::R, ModCtrl, {18}},            {PcKey::Esc, ModNone, {27}},
        {PcKey::Space, ModNone, {32}},        {PcKey::Tab, ModNone, {9}},
        {PcKey::A, ModCtrl, {1}},             {PcKey::Z, ModCtrl, {26}},
        {PcKey::Q, ModNone, {'q'}},           {PcKey::Q, ModShift, {'Q'}},
        {PcKey::F1, ModNone, {0, 59}},        {PcKey::F1, ModShift, {0, 84}},
        {PcKey::F12, ModNone, {0, 134}},      {PcKey::F11, ModAlt, {0, 139}},
        {PcKey::X, ModAlt, {0, 45}},          {PcKey::D1, ModAlt, {0, 120}},
        {PcKey::D0, ModAlt, {0, 129}},        {PcKey::Tab, ModShift, {0, 15}},
        {PcKey::PgUp, ModNone, {0, 73}},      {PcKey::Ins, ModNone, {0, 82}},
        {PcKey::Del, ModNone, {0, 83}},       {PcKey::Right, ModNone, {0, 77}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(Codes(c.key, c.mods), c.codes) << "key " << static_cast<int>(c.key) << " mods " << c.mods;
}

TEST(KeyTable, CombinationsWithoutACodeGiveNothing) {
    EXPECT_TRUE(Codes(PcKey::D1, ModCtrl).empty());
    EXPECT_TRUE(Codes(PcKey::None, ModNone).empty());
}

TEST(KeyTable, ScriptNames) {
    EXPECT_EQ(Named("Enter"), (std::vector<int>{13}));
    EXPECT_EQ(Named("CtrlR"), (std::vector<int>{18}));
    EXPECT_EQ(Named("CtrlF10"), (std::vector<int>{0, 103}));
    EXPECT_EQ(Named("AltF10"), (std::vector<int>{0, 113}));
    EXPECT_EQ(Named("AltX"), (std::vector<int>{0, 45}));
    EXPECT_EQ(Named("ShiftTab"), (std::vector<int>{0, 15}));
    EXPECT_EQ(Named("PageDown"), (std::vector<int>{0, 81}));
    EXPECT_EQ(Named("q"), (std::vector<int>{'q'}));
    EXPECT_EQ(Named("5"), (std::vector<int>{'5'}));
    EXPECT_EQ(Named("Nonsense"), (std::vector<int>{-1}));
    EXPECT_EQ(Named("Ctrl"), (std::vector<int>{-1}));
    // A valid prefix and key still fail as a name when the pair has no code, matching the empty
    // answer for D1 with ModCtrl above.
    EXPECT_EQ(Named("Ctrl1"), (std::vector<int>{-1}));
}

}  // namespace
