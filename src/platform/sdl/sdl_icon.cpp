// The window's icon: the same picture the desktop shows in its menu, linked in as PNG bytes.
#include <png.h>

#include <cstddef>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window_icon.h"

namespace {

bool iconDecoded = false;                 // the PNG has been read (or found unreadable)
std::vector<unsigned char> iconRgba;      // its pixels, empty when it could not be read
int iconWidth = 0, iconHeight = 0, iconStride = 0;

}  // namespace

void SdlPrepareWindowIcon() {
    if (iconDecoded) return;
    iconDecoded = true;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return;
    }
    iconRgba.swap(rgba);
    iconWidth = static_cast<int>(image.width);
    iconHeight = static_cast<int>(image.height);
    iconStride = static_cast<int>(PNG_IMAGE_ROW_STRIDE(image));
}

void SdlSetWindowIcon(SDL_Window* window) {
    SdlPrepareWindowIcon();
    // A window without its icon is still the whole program: a failure here changes nothing else.
    if (iconRgba.empty()) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(iconRgba.data(), iconWidth, iconHeight, 32, iconStride,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
