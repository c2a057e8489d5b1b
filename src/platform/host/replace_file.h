// A finished file put in the place of another, replacing it whole: one implementation per system.
#pragma once

#include <string>

// Renames from to to, replacing what is there; false (errno set) when it could not.
bool ReplaceFileWith(const std::string& from, const std::string& to);
