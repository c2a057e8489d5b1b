// The text console: coloured output, clearing, and the 80 x 25 text screen behind it.
#pragma once

#include <string>

// Colour of later console text: 0 to 15, plus 128 for blinking.
void TextColor(int attr);
// Clears the text screen (never the user's terminal scroll-back).
void ClrScr();

// Console writes; the program writes its own line ends, which are CR LF.
void ConWrite(const std::string& s);
void ConWrite(long n);
void ConWriteLn(const std::string& s = std::string());
void ConWriteLn(long n);
