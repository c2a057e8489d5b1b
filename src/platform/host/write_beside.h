// Writing a whole file so that a failed or interrupted write never leaves half of one: the simulated PC's screenshots and the build tools' outputs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes bytes to path + ".part" and renames that to path once it is whole; on failure
// nothing is left beside, path keeps what it held, and errno tells why.
bool WriteFileBeside(const std::string& path, std::string_view bytes);
// The same with the bytes that make gives once path + ".part" is open; when make fails,
// nothing is written and errno is left as make left it.
bool WriteFileBeside(const std::string& path, const std::function<bool(std::string& bytes)>& make);
