// The PC keyboard's keys and the DOS codes they give, shared by the window's and the page's input and the simulator's script.
// Only code under src/platform includes this.
#pragma once

#include <string>

// Keys that give codes of their own (printable characters arrive as characters instead).
enum class PcKey {
    None,
    Esc, Enter, Backspace, Tab, Space,
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, Minus, Equals,
};

enum KeyModifier { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4 };

// The codes that ReadKey gives for a key with modifiers: one character, or 0 and a scan
// code. Returns how many codes were written (0 when the combination gives nothing).
int DosKeyCodes(PcKey key, int modifiers, unsigned char codes[2]);

// Script names: "Enter", "Esc", "Space", "Backspace", "Tab", "Up", ..., "F1".."F12", and
// those with a prefix "Shift", "Ctrl" or "Alt" ("CtrlR", "CtrlF10", "AltF10", "AltX", "ShiftTab").
// Returns false for an unknown name.
bool DosKeyCodesByName(const std::string& name, unsigned char codes[2], int& count);
