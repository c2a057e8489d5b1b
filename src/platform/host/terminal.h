// The real PC's console on the host's terminal: CP852 text, DOS colours, and clearing.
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

// ---- the system's side (terminal_posix.cpp, terminal_windows.cpp) ----
// Writes characters in a terminal's own code page.
struct CodesetWriter;
// nullptr when the system has no converter into that code page.
CodesetWriter* OpenCodesetWriter(const std::string& codeset);
void CloseCodesetWriter(CodesetWriter* w);
// One character in the code page; false where it has none.
bool AppendInCodeset(std::string& out, CodesetWriter* w, char32_t c);

// Colours and the terminal's encoding only for a terminal that understands them.
bool StdoutIsTerminal();
// A console that has gone (a closed pipe) is no reason to stop the program: the text is dropped.
void WriteAll(const std::string& bytes);

// Whether a codeset's name is UTF-8's, however spelt.
bool IsUtf8(const std::string& codeset);
