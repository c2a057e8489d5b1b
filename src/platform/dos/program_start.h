// The run of the program on the machine, as DOS started it.
#pragma once

#include <string>
#include <vector>

// Keeps the arguments (argv[0] is the program), holds the program's directory and runs
// ProgramMain; an entry that returns ends like a normal exit. Never returns.
[[noreturn]] void StartProgram(const std::vector<std::string>& args);
