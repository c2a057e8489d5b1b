// The real PC's console on the Linux terminal: CP852 text, DOS colours, and clearing.
#pragma once

#include <string>

// Writes console text at once. On a terminal CP852 becomes UTF-8 (control bytes other
// than CR, LF and BS are shown as the glyphs the text screen draws, so program text can
// never send escapes); into a file or a pipe the bytes go unchanged.
void TerminalWrite(const std::string& cp852);
// Colour of later text: 0..15 plus 128 for blinking; 7 is the terminal's own default colours.
void TerminalColor(int attr);
// Never wipes the terminal or its scroll-back: there is nothing to do.
void TerminalClear();
// Puts the terminal's own colours back if a DOS colour is still in force (at exit).
void TerminalRestore();

// What TerminalWrite and TerminalColor send, for a terminal (tty true) or a plain file.
std::string TerminalText(const std::string& cp852, bool tty);
std::string TerminalColorCode(int attr);
