// The real PC's console on the Linux terminal: CP852 text, DOS colours, and clearing.
#pragma once

#include <string>

// Writes console text at once. On a terminal CP852 becomes what the terminal's locale shows:
// UTF-8, or its own code page with the unaccented letter where that lacks one (control bytes
// other than CR, LF and BS are shown as the glyphs the text screen draws, so program text can
// never send escapes); into a file or a pipe the bytes go unchanged.
void TerminalWrite(const std::string& cp852);
// Colour of later text: 0..15 plus 128 for blinking; 7 is the terminal's own default colours.
void TerminalColor(int attr);
// Never wipes the terminal or its scroll-back: there is nothing to do.
void TerminalClear();
// Puts the terminal's own colours back if a DOS colour is still in force (at exit).
void TerminalRestore();

// The character set of the user's locale as the C library names it ("UTF-8", "ISO-8859-2",
// "ANSI_X3.4-1968" for the C locale).
std::string TerminalCodeset();
// What TerminalWrite sends to a terminal whose locale has that codeset; for an empty codeset
// (a plain file or a pipe) the bytes unchanged.
std::string TerminalText(const std::string& cp852, const std::string& codeset);
// What TerminalColor sends.
std::string TerminalColorCode(int attr);
