// The window's own keys, which the program never sees: Alt+Enter for full screen, Print Screen or F12 for a PNG snapshot.
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

// Writes 8-bit RGB rows; false (and no file left behind) when anything fails.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t c = argb[static_cast<size_t>(y) * width + x];
                row[x * 3] = static_cast<png_byte>(c >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

std::string SnapshotName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "snimek%03d.png", n);
    return name;
}

}  // namespace

std::string SdlSaveSnapshot() {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!SdlShownPicture(argb, width, height)) return "";
    // The picture is written whole under a name of its own, then linked to the first free
    // number: a half-written or an older snapshot is never taken for a new one.
    std::string part = ".snimek-" + std::to_string(getpid()) + ".part";
    if (!WritePng(part, argb, width, height)) {
        std::fprintf(stderr, "kvelin: cannot write a snapshot in this directory\n");
        return "";
    }
    std::string saved;
    for (int n = 1; n <= 999 && saved.empty(); ++n) {
        std::string name = SnapshotName(n);
        if (link(part.c_str(), name.c_str()) == 0)
            saved = name;
        else if (errno != EEXIST)
            break;
    }
    std::remove(part.c_str());
    if (saved.empty()) std::fprintf(stderr, "kvelin: no free snapshot name in this directory\n");
    return saved;
}

bool SdlWindowKey(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& key = e.keysym;
    // A held key repeats some thirty times a second: one press is one request, or a held
    // Alt+Enter would queue a toggle for every repeat and a held F12 fill the folder.
    if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT)) {
        if (!e.repeat) SdlToggleFullScreen();
        return true;
    }
    // Many laptops lack Print Screen, or the desktop takes it; no screen of the program uses F12.
    if (key.sym == SDLK_PRINTSCREEN || key.sym == SDLK_F12) {
        if (!e.repeat) SdlSaveSnapshot();
        return true;
    }
    return false;
}
