// Screenshots of the simulated PC's display as PNG files, and single pixels for the trace.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graph/graph_state.h"
#include "platform/host/png_encoder.h"
#include "platform/host/write_beside.h"
#include "platform/machine/machine.h"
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
    std::string png;
    if (!EncodePng(colours.data(), width, height, png, error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    // Written beside the target and renamed, so that a failed write never leaves half a picture.
    if (!WriteFileBeside(path, png)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int SimPixelAt(int x, int y) {
    if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight) return -1;
    if (CurrentDisplayMode() == DisplayMode::Graphics) return graphPage.pixels[y][x];
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    int height = ComposeFrame(pixels, palette, false);
    if (y >= height || pixels.size() < static_cast<size_t>(kPageWidth) * height) return -1;
    return pixels[static_cast<size_t>(y) * kPageWidth + x];
}
