// The help file's default text, its ten markup commands and the drawing state they change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern int helpAlign;  // 0 left, 1 centre, 2 right; for one opening of the viewer
extern int helpTextX;  // x of the help lines: 35, 320 or 605
extern int helpLineY;  // y of the next help line on the page

// What a markup line does to the drawing state.
enum class HelpEffect { Colour, Align, EndPage, Bold };

struct HelpCommand {
    std::string_view line;  // the whole line, letter for letter
    HelpEffect effect;
    int value;  // the colour, the alignment or the bold flag
};

extern const HelpCommand kHelpCommands[10];

// The command that the line is, letter for letter and case included, or nullptr for a text line.
const HelpCommand* FindHelpCommand(const std::string& line);

// Replaces an empty HELP.TXT with the short default text.
void EnsureHelpFile();
// Applies a markup line, or draws a text line and moves helpLineY on.
void ApplyHelpLine(const std::string& line);
// Lines without any '#' count towards the position's divisor.
bool IsCountedHelpLine(const std::string& line);
