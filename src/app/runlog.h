// The run log "kvelin.log": one line per visible step, completed with "OK!" when the next step begins.
#pragma once

#include <cstdint>
#include <string>

void RemoveOldRunLog();
void CreateRunLog();
void LogStep(const std::string& message, int32_t& counter);
void CloseRunLog();

// The version as the log header and the start-up screen print it: two decimals, "1.12".
std::string ProgramVersionText();
