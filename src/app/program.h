// The program's spine: start-up, the endless main cycle, and the normal end.
#pragma once

#include <string>

void QuitProgram(const std::string& message);
void ShowFarewell();

// The break handler: ends the program as the main menu's quick quit does.
void EndOnBreak();
// The suspend handler: the settings saved as the break would save them, and the run goes on.
void SaveOnSuspend();
