// On a POSIX system a rename replaces the target in one step.
#include "platform/host/replace_file.h"

#include <cstdio>

bool ReplaceFileWith(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
