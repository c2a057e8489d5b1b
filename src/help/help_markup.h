// The help file's default text, its ten markup commands and the drawing state they change.
#pragma once

#include <cstdint>
#include <string>

extern int helpAlign;       // 0 left, 1 centre, 2 right; for one opening of the viewer
extern int helpTextX;       // x of the help lines: 35, 320 or 605
extern int helpLineY;       // y of the next help line on the page

void EnsureHelpFile();
void ApplyHelpLine(const std::string& line);
bool IsCountedHelpLine(const std::string& line);  // holds no '#'
