// Screenshots of the simulated PC's display as PNG files, and single pixels for the trace.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graph/graph_state.h"
#include "platform/host/png_encoder.h"
#include "platform/host/write_beside.h"
#include "platform/machine/pacing.h"
#include "platform/sim/sim_state.h"

bool SimWriteScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    int height = ComposeFrame(pixels, palette, simOptions.cursorInShots);
    int width = kPageWidth;
    if (height <= 0 || pixels.size() < static_cast<size_t>(width) * height) {
        error = "no picture to take";
        return false;
    }
    std::vector<uint32_t> colours(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = palette[pixels[i] & 15];
    // Written beside the target and renamed, so that a failed write never leaves half a picture.
    // The scratch file is open before the picture is encoded: a test holds the simulated PC at a
    // screenshot by a pipe in the scratch file's place, and acts on it while it encodes.
    std::string pngError;
    if (!WriteFileBeside(path, [&](std::string& png) { return EncodePng(colours.data(), width, height, png, pngError); })) {
        error = "cannot write " + path + ": " + (pngError.empty() ? std::strerror(errno) : pngError);
        return false;
    }
    return true;
}

// Gives the colour index, or -1 outside the picture. The mouse cursor is never drawn into the
// composed frame, whatever --no-cursor says.
int SimPixelAt(int x, int y) {
    if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight) return -1;
    if (CurrentDisplayMode() == DisplayMode::Graphics) return graphPage.pixels[y][x];
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    int height = ComposeFrame(pixels, palette, false);
    // The composed frame may be lower than kPageHeight, so a y that passed the first check can
    // still lie below it.
    if (y >= height || pixels.size() < static_cast<size_t>(kPageWidth) * height) return -1;
    return pixels[static_cast<size_t>(y) * kPageWidth + x];
}
