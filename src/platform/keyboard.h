// The keyboard: the BIOS key buffer as the program sees it.
//
// ReadKey gives one code per call: a character (Backspace 8, Tab 9, Enter 13, Esc 27,
// Ctrl+A to Ctrl+Z 1 to 26), or 0 and then the scan code of an extended key at the next
// call (71 Home, 72 Up, 73 PgUp, 75 Left, 77 Right, 79 End, 80 Down, 81 PgDn, 82 Ins,
// 83 Del, 59-68 F1-F10, 103 Ctrl+F10, 113 Alt+F10, ...).
#pragma once

// The codes that the program tests by name.
constexpr unsigned char kKeyBackspace = 8;
constexpr unsigned char kKeyEnter = 13;
constexpr unsigned char kKeyEsc = 27;
constexpr unsigned char kKeyCtrlR = 18;
constexpr unsigned char kScanHome = 71;
constexpr unsigned char kScanUp = 72;
constexpr unsigned char kScanEnd = 79;
constexpr unsigned char kScanDown = 80;

// True when a key is waiting; takes nothing from the buffer.
bool KeyPressed();
// Waits for a key and returns its code, not echoed.
unsigned char ReadKey();
// Turns a to z into A to Z; every other character stays.
unsigned char UpCase(unsigned char c);
