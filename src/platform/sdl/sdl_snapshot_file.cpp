// Snapshots as files: the picture as PNG, given its file the way of the system it runs on.
#include "platform/sdl/sdl_snapshot_file.h"

#include "platform/host/png_encoder.h"

std::string SdlWriteSnapshotFile(const std::vector<uint32_t>& argb, int width, int height, std::string& error) {
    std::string png, pngError;
    if (!EncodePng(argb.data(), width, height, png, pngError)) {
        error = "cannot make a snapshot: " + pngError;
        return "";
    }
    return PublishSnapshot(png, error);
}
