// The settings file "kvelin.ini": sounds and music, one digit a line.
#pragma once

#include <string>

void CheckSettingsFile(const std::string& name);
// Writes the settings in memory to the file as a save does, with no step in the run log and no
// message: a fault is left for the next real save to report.
void StoreSettingsQuietly(const std::string& name);
