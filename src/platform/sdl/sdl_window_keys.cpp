// The window's own keys, which the program never sees: Alt+Enter for full screen, Print Screen or F12 for a PNG snapshot.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_snapshot_file.h"

std::string SdlSaveSnapshot() {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!SdlShownPicture(argb, width, height)) return "";
    std::string error;
    std::string saved = SdlWriteSnapshotFile(argb, width, height, error);
    if (saved.empty()) std::fprintf(stderr, "kvelin: %s\n", error.c_str());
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
