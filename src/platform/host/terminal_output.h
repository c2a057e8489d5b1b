// What the console's terminal text needs of the system: a converter into the terminal's code
// page, whether standard output is a terminal, and writing to it; one implementation per system.
#pragma once

#include <string>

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
