// Putting the frame on the window: the changed part scaled into the window's surface and sent, when the wait has room for it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_changed_area.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_screen_state.h"

namespace {

// What putting a frame on the screen has been costing (it rises at once and falls slowly).
double presentCostUs = 2000;

constexpr int kMostRects = 256;  // more are joined further (a frame with changes all over)

// Paints the window pixels that show area pixels (x1, y1)-(x2, y2) into the window's surface
// and gives the window rectangle that they cover.
SDL_Rect PaintArea(SDL_Surface* surface, const AreaPlacement& p, int x1, int y1, int x2, int y2) {
    const int ox1 = std::max(columnSamples.lowestOut[x1], -p.x), ox2 = std::min(columnSamples.highestOut[x2], surface->w - 1 - p.x);
    const int oy1 = std::max(rowSamples.lowestOut[y1], -p.y), oy2 = std::min(rowSamples.highestOut[y2], surface->h - 1 - p.y);
    if (ox1 > ox2 || oy1 > oy2) return {0, 0, 0, 0};
    // Area row y in colours; the 400-line text screen sits between black rows.
    AreaRowSource rowAt = [](int y, int x1, int x2, void*) -> const uint32_t* {
        static const std::vector<uint32_t> blackRow(kAreaW, 0xFF000000u);
        static uint32_t colours[kAreaW];
        const int row = y - (kAreaH - shownHeight) / 2;
        if (row < 0 || row >= shownHeight || shownIndices.size() < static_cast<size_t>(row + 1) * kAreaW)
            return blackRow.data();
        const uint8_t* in = &shownIndices[static_cast<size_t>(row) * kAreaW];
        for (int x = x1; x <= x2; ++x) colours[x] = shownColours[in[x] & 15];
        return colours;
    };
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                        surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
    const int width = ox2 - ox1 + 1;
    auto at = [&](int ox, int oy) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + (p.y + oy) * surface->pitch) + p.x + ox;
    };
    if (direct && surface->pitch % 4 == 0) {
        ScaleArea(columnSamples, rowSamples, rowAt, nullptr, ox1, oy1, ox2, oy2, at(ox1, oy1), surface->pitch / 4);
    } else {
        // Another pixel format: scaled as colours, then each turned into the surface's own.
        static std::vector<uint32_t> colours;
        colours.resize(static_cast<size_t>(width) * (oy2 - oy1 + 1));
        ScaleArea(columnSamples, rowSamples, rowAt, nullptr, ox1, oy1, ox2, oy2, colours.data(), width);
        const int bytes = surface->format->BytesPerPixel;
        for (int oy = oy1; oy <= oy2; ++oy) {
            uint8_t* out = static_cast<uint8_t*>(surface->pixels) + (p.y + oy) * surface->pitch + (p.x + ox1) * bytes;
            const uint32_t* in = &colours[static_cast<size_t>(oy - oy1) * width];
            for (int i = 0; i < width; ++i, out += bytes) {
                const uint32_t c = SDL_MapRGB(surface->format, (in[i] >> 16) & 255, (in[i] >> 8) & 255, in[i] & 255);
                std::memcpy(out, &c, bytes);  // the low bytes, as SDL stores a pixel of this size on this machine
            }
        }
    }
    return {p.x + ox1, p.y + oy1, width, oy2 - oy1 + 1};
}

// Puts what changed on the screen: the window's bars and picture when all of it is due, else
// the changed part only. Gives the window pixels sent.
int Present() {
    if (!windowReady) return 0;
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (!surface) return 0;
    static int lastW = -1, lastH = -1;
    if (surface->w != lastW || surface->h != lastH) repaintAll = true;
    lastW = surface->w, lastH = surface->h;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    AreaPlacement p = Place();
    SDL_Rect sent[kMostRects];
    int count = 0;
    if (repaintAll) {
        // The bars around the picture; the picture's own pixels are all painted just after,
        // and a fill of them first would double the work of a repaint (and of the window's
        // first frame, which touches each page of the surface for the first time).
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[] = {{0, 0, surface->w, p.y},
                                 {0, p.y + p.h, surface->w, surface->h - p.y - p.h},
                                 {0, p.y, p.x, p.h},
                                 {p.x + p.w, p.y, surface->w - p.x - p.w, p.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
        PaintArea(surface, p, 0, 0, kAreaW - 1, kAreaH - 1);
        sent[count++] = {0, 0, surface->w, surface->h};
    } else {
        AreaRect changed[kMostRects];
        const int n = ChangedAreaRects(changed, kMostRects);
        for (int i = 0; i < n; ++i) {
            const SDL_Rect r = PaintArea(surface, p, changed[i].x1, changed[i].y1, changed[i].x2, changed[i].y2);
            if (r.w > 0 && r.h > 0) sent[count++] = r;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (count > 0) SDL_UpdateWindowSurfaceRects(sdlWindow, sent, count);
    repaintAll = false;
    ClearAreaChanges();
    int pixels = 0;
    for (int i = 0; i < count; ++i) pixels += sent[i].w * sent[i].h;
    return pixels;
}

// The desktop's pointer goes and comes with the frame that starts or stops drawing the program's.
void ApplyHostPointer() {
    if (hostPointerWanted == hostPointerShown) return;
    SDL_ShowCursor(hostPointerWanted ? SDL_ENABLE : SDL_DISABLE);
    hostPointerShown = hostPointerWanted;
}

}  // namespace

void UploadAndPresent() {
    uint64_t start = BkNowUs();
    ApplyHostPointer();
    [[maybe_unused]] const int sent = Present();
    framePending = false;
#ifdef KVELIN_LATENCY_LOG
    SdlBenchPresent(start, BkNowUs(), sent, pixelsChanged);
#endif
    pixelsChanged = 0;
    double cost = double(BkNowUs() - start);
    presentCostUs = std::max(cost, 0.9 * presentCostUs + 0.1 * cost);
}

void BkHostPointer(bool shown) { hostPointerWanted = shown; }

void BkPresentFrame(uint64_t roomUs) {
    // A frame goes out when the wait has room for it, so that a short Delay (and the tone
    // that it times) is not stretched by a slow display; a wait for the user always has room.
    // A display slower than the refresh still shows every few refreshes, but never in the
    // middle of a tone: that would stretch the tone by the whole cost of the present.
    constexpr uint64_t kLongestFrameHoldUs = 50000;
    // The last stretch of a timed wait is slept precisely: no present fits there.
    constexpr uint64_t kFineUs = 2000;
    if (!framePending || !windowReady) return;
    if (roomUs == kAnyRoom) {
        UploadAndPresent();
        return;
    }
    // A present's cost is only an estimate: one that runs over its room while a tone sounds
    // would stretch the tone, so a sounding speaker holds the frame back.
    if (roomUs <= kFineUs || SdlSpeakerSounding()) return;
    if (double(roomUs) >= presentCostUs || BkNowUs() - pendingSinceUs >= kLongestFrameHoldUs) UploadAndPresent();
}

bool SdlFramePending() { return framePending && windowReady; }

void SdlRepresent() {
    // The picture goes out again as a frame of its own at the next wait with room for it: an
    // expose or a resize in the middle of a tone must not stretch it by a present.
    if (!windowReady) return;
    repaintAll = true;
    if (shownHeight <= 0) {
        Present();
        return;
    }
    if (!framePending) pendingSinceUs = BkNowUs();
    framePending = true;
}
