// The PNG encoder: libpng writing into memory, its errors caught as a reason instead of a message on stderr.
#include "platform/host/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

// Where libpng's callbacks put the bytes and the reason of a failure.
struct PngSink {
    std::string* bytes;
    std::string* error;
};

void OnPngError(png_structp png, png_const_charp message) {
    *static_cast<PngSink*>(png_get_error_ptr(png))->error = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<PngSink*>(png_get_io_ptr(png))->bytes->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const uint32_t* colours, int width, int height, std::string& png, std::string& error) {
    png.clear();
    error.clear();
    PngSink sink = {&png, &error};
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    std::vector<png_byte> row(width > 0 ? static_cast<size_t>(width) * 3 : 0);
    // writer and info are not changed after this: a failure that jumps back finds them as they were.
    if (!writer || !info || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(writer ? &writer : nullptr, info ? &info : nullptr);
        if (error.empty()) error = "out of memory";
        png.clear();
        return false;
    }
    png_set_write_fn(writer, &sink, AppendBytes, NoFlush);
    png_set_IHDR(writer, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = colours + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<png_byte>(line[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(line[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(line[x]);
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}
