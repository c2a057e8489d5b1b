// The settings file "kvelin.ini": sounds and music, one digit a line.
#pragma once

#include <string>

void CheckSettingsFile(const std::string& name);
