// A snapshot's file in the current directory, apart from the window so that its tests need no display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the picture (0xAARRGGBB) as the next free "snimekNNN.png" and returns that name; an
// empty name and the reason in error when it could not. No file is replaced, none is left half
// written, and nothing already there under a scratch name is touched.
std::string SdlWriteSnapshotFile(const std::vector<uint32_t>& argb, int width, int height, std::string& error);

// The PNG bytes given that file, the way of the system (sdl_snapshot_file_posix.cpp,
// sdl_snapshot_file_windows.cpp); what SdlWriteSnapshotFile returns.
std::string PublishSnapshot(const std::string& png, std::string& error);
