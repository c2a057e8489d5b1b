// Screenshots of the simulated PC's display as PNG files, and single pixels for the trace.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graph/graph_state.h"
#include "platform/machine/machine.h"
#include "platform/sim/sim_state.h"

namespace {

// libpng reports errors by longjmp; keep the text for our own message.
std::string pngError;
// libpng requires that an error handler does not return; the jump lands at the setjmp in WritePng.
void OnPngError(png_structp png, png_const_charp msg) {
    pngError = msg ? msg : "PNG error";
    longjmp(png_jmpbuf(png), 1);
}
// Takes the place of libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Needs width * height * 3 bytes in rgb. The file stays open on success and failure alike; the
// caller closes it.
bool WritePng(FILE* f, const std::vector<uint8_t>& rgb, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in the calls below comes back here with a nonzero value. Keep objects with
    // destructors out of the code that follows, since longjmp would skip their clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<size_t>(y) * width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SimWriteScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    uint32_t palette[16];
    int height = ComposeFrame(pixels, palette, simOptions.cursorInShots);
    int width = kPageWidth;
    if (height <= 0 || pixels.size() < static_cast<size_t>(width) * height) {
        error = "no picture to take";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // The mask keeps the index inside the 16 palette entries. A colour holds red in the high
        // byte of its low 24 bits: 0xFF8000 becomes 255, 128, 0.
        uint32_t c = palette[pixels[i] & 15];
        rgb[i * 3] = static_cast<uint8_t>(c >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(c);
    }
    // Written beside the target and renamed, so that a failed write never leaves half a picture.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // An old message would otherwise be reported for this picture; when it stays empty, the text
    // comes from errno.
    pngError.clear();
    bool ok = WritePng(f, rgb, width, height);
    // fclose stands first so that it runs even after a failed write, and because buffered data may
    // fail to reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + (pngError.empty() ? ": " + std::string(std::strerror(errno)) : ": " + pngError);
        std::remove(tmp.c_str());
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
