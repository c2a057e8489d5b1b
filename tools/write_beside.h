// Writing a build tool's output so that a failed or interrupted run never leaves half a file.
#pragma once

#include <string>

// Writes bytes to a file beside path and renames it to path once it is whole; on failure
// nothing is left beside, path keeps what it held, and errno tells why.
bool WriteFileBeside(const std::string& path, const std::string& bytes);
