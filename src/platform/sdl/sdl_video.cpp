// The real PC's screen: one window from InitGraph to CloseGraph, the page filling it at 4:3 between black bars.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_changed_area.h"
#include "platform/sdl/sdl_scaling.h"

namespace {

constexpr int kAreaW = 640;  // the screen area: the page, and the text screen centred in it
constexpr int kAreaH = 480;

int videoState = 0;  // 0 not tried yet, 1 usable, -1 none
bool screenUp = false;  // from InitGraph to CloseGraph
SDL_Window* window = nullptr;
bool windowReady = false;           // the window and its surface exist
int shownHeight = 0;                 // the last frame's rows: 480 (graphics) or 400 (text)
// The last frame as colour indices and its palette, for exposes and resizes too: a new frame
// is compared with it row by row, so that only what changed is painted. Painting turns the
// indices into colours a row at a time, so the frame is never kept as colours (1.2 MB).
std::vector<uint8_t> shownIndices;
uint32_t shownPalette[16] = {};
uint32_t shownColours[16] = {};     // the palette's colours, opaque
bool takeWhole = true;              // the next frame is taken whole (none shown yet, or only the black one)
bool framePending = false;          // a frame came that the window does not show yet
uint64_t pendingSinceUs = 0;        // when the oldest frame not yet shown came
// The page's stamp when the window last took it: the graphics page itself comes with every tile
// that a pixel changed in stamped since (its cursor's too), so only those bands are compared.
uint64_t pageStampTaken = 0;
bool pageStampKnown = false;
int pixelsChanged = 0;              // area pixels changed since the window was last painted (the bench log's count)
// Whether the whole window must be painted (first frame, resize, expose, a new picture height).
bool repaintAll = true;
// What putting a frame on the screen has been costing (it rises at once and falls slowly).
double presentCostUs = 2000;
// The desktop's pointer over the window: wanted by the frames, and as the window has it now.
bool hostPointerWanted = true;
bool hostPointerShown = true;

// Whole scales only, by the player's choice (KVELIN_SCALE=whole in the environment, read as
// the window opens): the largest that fits, each page pixel a square of window pixels.
bool wholeScalesOnly = false;
// How the columns and the rows of the area map onto the picture's rectangle now.
AxisSamples columnSamples, rowSamples;

void OutputSize(int& ow, int& oh) {
    ow = kAreaW, oh = kAreaH;
    if (window) SDL_GetWindowSizeInPixels(window, &ow, &oh);
}

AreaPlacement Place() {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    AreaPlacement p = PlaceArea(ow, oh, wholeScalesOnly);
    if (columnSamples.target != p.w) columnSamples = SampleAxis(kAreaW, p.w);
    if (rowSamples.target != p.h) rowSamples = SampleAxis(kAreaH, p.h);
    return p;
}

// Window pixels per window coordinate (more than 1 on a high-density display).
double OutputPerWindow() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    OutputSize(ow, oh);
    return ww > 0 ? double(ow) / ww : 1.0;
}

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
    SDL_Surface* surface = SDL_GetWindowSurface(window);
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
    if (count > 0) SDL_UpdateWindowSurfaceRects(window, sent, count);
    repaintAll = false;
    ClearAreaChanges();
    int pixels = 0;
    for (int i = 0; i < count; ++i) pixels += sent[i].w * sent[i].h;
    return pixels;
}

void CloseWindow() {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    windowReady = false;
    shownHeight = 0;
    shownIndices.clear();
    takeWhole = true;
    framePending = false;
    repaintAll = true;
    pageStampKnown = false;
}

// The desktop's pointer goes and comes with the frame that starts or stops drawing the program's.
void ApplyHostPointer() {
    if (hostPointerWanted == hostPointerShown) return;
    SDL_ShowCursor(hostPointerWanted ? SDL_ENABLE : SDL_DISABLE);
    hostPointerShown = hostPointerWanted;
}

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

// The window with the decorations that the window manager gave it must fit the screen's usable
// area, title bar included: the largest whole scale that does, the frame centred in the area.
void FitUsableArea(int scale) {
    SDL_Rect usable;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) return;
    // A window manager frames the window as it maps it, which the window's creation waited
    // for; its note of the frame's size is among the events that came meanwhile.
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int fits = scale;
    while (fits > 1 && (kAreaW * fits + left + right > usable.w || kAreaH * fits + top + bottom > usable.h)) --fits;
    if (fits != scale) SDL_SetWindowSize(window, kAreaW * fits, kAreaH * fits);
    const int x = usable.x + std::max(0, (usable.w - kAreaW * fits - left - right) / 2) + left;
    const int y = usable.y + std::max(0, (usable.h - kAreaH * fits - top - bottom) / 2) + top;
    SDL_SetWindowPosition(window, x, y);
}

// The largest screen's size: a window that is larger shows nothing more, and its picture
// buffer (the window's own surface, as large as the window) would follow its area without end.
int changedScreenW = 0, changedScreenH = 0;  // the screen's size since a change that SDL did not follow

bool LargestScreen(int& w, int& h) {
    w = changedScreenW;
    h = changedScreenH;
    if (w > 0 && h > 0) return true;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        w = std::max(w, bounds.w);
        h = std::max(h, bounds.h);
    }
    return w > 0 && h > 0;
}

void CapWindowSize() {
    int mostW = 0, mostH = 0, w = 0, h = 0;
    if (!window || !LargestScreen(mostW, mostH)) return;
    SDL_SetWindowMaximumSize(window, mostW, mostH);
    // A client that resizes the window past its hints (there is no window manager to hold them).
    SDL_GetWindowSize(window, &w, &h);
    if (w > mostW || h > mostH) SDL_SetWindowSize(window, std::min(w, mostW), std::min(h, mostH));
}

// SDL falls back to drivers that show nothing when no display is there; only someone who
// asks for one by name (SDL_VIDEODRIVER) gets it.
bool InvisibleDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    if (!name) return true;
    std::string driver = name;
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || driver != asked;
}

}  // namespace

bool BkVideoDetect(int& driver, int& mode) {
    if (videoState == 0) {
        videoState = -1;
        SdlPassOverRefusedRequests();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (SDL_GetNumVideoDisplays() >= 1 && !InvisibleDriver()) {
                videoState = 1;
                SdlWatchDisplay();
                SdlWatchScreenSize();
            } else {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        }
    }
    if (videoState < 0) return false;
    driver = VGA;
    mode = VGAHi;
    return true;
}

void SdlVideoPrepare() {
    int driver = 0, mode = 0;
    if (!BkVideoDetect(driver, mode)) return;
    // The window system's empty pointer, which the window uses while the program draws its
    // own, is slow to make too: the pointer library looks through the cursor themes first.
    // Hiding the pointer makes it; it shows again at once, as no window is there yet.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowCursor(SDL_ENABLE);
    SdlPrepareWindowIcon();
    SDL_BENCH_STEP("display");
}

void BkVideoOpen() {
    // The program has been told there is a screen: it is up until CloseGraph, though the window
    // may fail to open.
    screenUp = true;
    SdlStartDevices();
    if (window || videoState <= 0) return;
    SDL_BENCH_STEP("open");
    const char* scaling = SDL_getenv("KVELIN_SCALE");
    wholeScalesOnly = scaling && std::string(scaling) == "whole";
    static bool told = false;  // a value not known is said once, not at every InitGraph
    if (scaling && *scaling && !wholeScalesOnly && !told) {
        std::fprintf(stderr, "kvelin: KVELIN_SCALE=%s is not known (whole, or unset); the picture fills the window\n", scaling);
        told = true;
    }
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min(usable.w / kAreaW, usable.h / kAreaH));
    // The frame and title bar, known once the window is there, may take the next smaller scale.
    // The surface is the window system's own memory (shared with the X server where it can
    // be), not a texture of a graphics driver in disguise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("Kvelinada", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kAreaW * scale,
                              kAreaH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The window's own surface, painted by hand: no renderer, so no graphics driver is
    // loaded, and only the part of a frame that changed is scaled and sent.
    SDL_BENCH_STEP("window");
    if (window) {
        SDL_SetWindowMinimumSize(window, kAreaW / 2, kAreaH / 2);
        SdlSetWindowIcon(window);
        SDL_BENCH_STEP("icon");
        FitUsableArea(scale);
        CapWindowSize();
        SDL_BENCH_STEP("fitted");
        windowReady = SDL_GetWindowSurface(window) != nullptr;
        SDL_BENCH_STEP("surface");
    }
    if (!windowReady) {
        // The program has already been told there is a screen; it carries on without one.
        std::fprintf(stderr, "kvelin: cannot open the window: %s\n", SDL_GetError());
        CloseWindow();
        return;
    }
    // The desktop's pointer shows until a frame carries the program's own cursor.
    SDL_ShowCursor(SDL_ENABLE);
    hostPointerShown = hostPointerWanted = true;
    SDL_StartTextInput();
    // A black page goes through the whole path once now: the first present touches every page
    // of the window's surface, in this process and in the X server, and costs some ten times
    // what later ones do; it would otherwise stretch the first tone that has a frame waiting.
    shownIndices.assign(static_cast<size_t>(kAreaW) * kAreaH, 0);
    std::fill(shownColours, shownColours + 16, 0xFF000000u);
    shownHeight = kAreaH;
    repaintAll = true;
    UploadAndPresent();
    takeWhole = true;
    SDL_BENCH_STEP("black");
}

void BkVideoClose() {
    screenUp = false;
    CloseWindow();
    SDL_ShowCursor(SDL_ENABLE);
    hostPointerShown = hostPointerWanted = true;
}

void BkHostPointer(bool shown) { hostPointerWanted = shown; }

void BkShowFrame(const uint8_t* pixels, int width, int height, const uint32_t* palette) {
    if (!windowReady || width != kAreaW || height <= 0 || height > kAreaH) return;
    const size_t count = static_cast<size_t>(width) * height;
    const bool isPage = pixels == &graphPage.pixels[0][0] && height == kPageHeight;
    const bool samePalette = std::equal(palette, palette + 16, shownPalette);
    if (takeWhole || height != shownHeight || shownIndices.size() != count || !samePalette) {
        // A new picture height or palette: every pixel is painted again.
        if (height != shownHeight) repaintAll = true;
        shownIndices.assign(pixels, pixels + count);
        std::copy(palette, palette + 16, shownPalette);
        for (int i = 0; i < 16; ++i) shownColours[i] = 0xFF000000u | palette[i];
        takeWhole = false;
        MarkWholeAreaChanged();
        pixelsChanged += static_cast<int>(count);
    } else {
        const int top = (kAreaH - height) / 2;
        const bool stamped = isPage && pageStampKnown && pageStamp >= pageStampTaken;
        for (int y = 0; y < height; ++y) {
            if (stamped && y % kTileHeight == 0 &&
                RectStamp(0, y, kPageWidth - 1, y + kTileHeight - 1) <= pageStampTaken) {
                y += kTileHeight - 1;
                continue;
            }
            pixelsChanged += NoteRowChanges(top + y, pixels + static_cast<size_t>(y) * width,
                                            &shownIndices[static_cast<size_t>(y) * width]);
        }
    }
    pageStampTaken = pageStamp;
    pageStampKnown = isPage;
#ifdef KVELIN_LATENCY_LOG
    {
        // Counted only until the first frame of the menu (more than 100000 lit) has come: a
        // count of every frame's pixels would add its 0.1 ms to every key's figure.
        static bool menuSeen = false;
        int lit = -1;
        if (!menuSeen) {
            lit = 0;
            for (size_t i = 0; i < shownIndices.size() && lit <= 100000; ++i) lit += (shownColours[shownIndices[i] & 15] & 0xFFFFFF) != 0;
            menuSeen = lit > 100000;
        }
        SdlBenchFrame(BkNowUs(), lit);
    }
#endif
    shownHeight = height;
    if (!framePending) pendingSinceUs = BkNowUs();
    framePending = true;
}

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

bool SdlWindowOpen() { return window != nullptr; }

bool BkScreenUp() { return screenUp; }

void SdlWindowResized() {
    CapWindowSize();
    SdlRepresent();
}

void SdlScreenResized(int w, int h) {
    changedScreenW = w;
    changedScreenH = h;
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    // The largest whole scale whose window, frame and title bar included, fits the new screen,
    // centred on it, when the window as it is no longer fits.
    int top = 0, left = 0, bottom = 0, right = 0, ww = 0, wh = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_SetWindowMaximumSize(window, w, h);
    if (ww + left + right <= w && wh + top + bottom <= h) return;
    int fits = std::max(1, std::min(ww / kAreaW, wh / kAreaH));
    while (fits > 1 && (kAreaW * fits + left + right > w || kAreaH * fits + top + bottom > h)) --fits;
    SDL_SetWindowSize(window, std::min(kAreaW * fits, w), std::min(kAreaH * fits, h));
    SDL_SetWindowPosition(window, std::max(0, (w - kAreaW * fits - left - right) / 2) + left,
                          std::max(0, (h - kAreaH * fits - top - bottom) / 2) + top);
    SdlRepresent();
}

namespace {

// SDL takes full screen as granted the moment it asks: it sizes the window's surface to the
// screen at once. Without a window manager, or with one that refuses, the window itself stays
// as it was, and the picture would be painted for a size that it does not have. The grant is
// awaited on a clock of its own, so that the program's loop never stops for it.
struct FullScreenRequest {
    bool pending = false;
    uint64_t sinceUs = 0;
    int screenW = 0, screenH = 0;  // what a granted request gives the window
    int windowW = 0, windowH = 0;  // the window to go back to when it is not granted
};
FullScreenRequest fullScreen;
Uint32 fullScreenLookEvent = 0;  // SDL's user event number for "look at the request again"
SDL_TimerID fullScreenTimer = 0;
bool refusalTold = false;

constexpr uint64_t kLongestGrantWaitUs = 400000;
constexpr Uint32 kGrantLookMs = 10;

// Runs on SDL's timer thread: it only wakes the main loop, which looks at the window itself.
Uint32 WakeForGrantLook(Uint32 interval, void*) {
    SDL_Event e{};
    e.type = fullScreenLookEvent;
    SDL_PushEvent(&e);
    return interval;
}

void EndFullScreenRequest() {
    fullScreen.pending = false;
    if (fullScreenTimer) SDL_RemoveTimer(fullScreenTimer);
    fullScreenTimer = 0;
}

// One line for the run, however often the player asks again: where nothing grants full
// screen, every press is the same refusal.
void TellRefusal() {
    if (refusalTold) return;
    refusalTold = true;
    std::fprintf(stderr, "kvelin: full screen was not granted; the window stays\n");
}

void FullScreenRefused() {
    EndFullScreenRequest();
    TellRefusal();
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, fullScreen.windowW, fullScreen.windowH);
    SdlRepresent();
}

// Granted once the window system gives the window the screen's size; refused when it has
// not within the longest wait.
void LookAtFullScreenRequest() {
    if (!fullScreen.pending || !window) return;
    int w = 0, h = 0;
    if (!SdlRealWindowSize(window, w, h) || (w == fullScreen.screenW && h == fullScreen.screenH)) {
        EndFullScreenRequest();
        SdlRepresent();
        return;
    }
    if (BkNowUs() - fullScreen.sinceUs >= kLongestGrantWaitUs) FullScreenRefused();
}

}  // namespace

bool SdlFullScreenEvent(const SDL_Event& e) {
    if (fullScreenLookEvent == 0 || e.type != fullScreenLookEvent) return false;
    LookAtFullScreenRequest();
    return true;
}

void SdlToggleFullScreen() {
    if (!window) return;
    // A request under way is answered first: presses meanwhile ask for nothing more.
    if (fullScreen.pending) {
        LookAtFullScreenRequest();
        return;
    }
    // The desktop's own mode: no mode switch, the page scaled by whole factors between black bars.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            std::fprintf(stderr, "kvelin: cannot leave full screen: %s\n", SDL_GetError());
        SdlRepresent();
        return;
    }
    // A bare X server has nobody to grant the request: it is refused without asking, since
    // the library's own ask and undo would hold the window for a fifth of a second each time.
    if (SdlWindowManagerAbsent(window)) {
        TellRefusal();
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "kvelin: cannot switch full screen: %s\n", SDL_GetError());
        SdlRepresent();
        return;
    }
    fullScreen = FullScreenRequest{true, BkNowUs(), screen.w, screen.h, w, h};
    if (fullScreenLookEvent == 0) fullScreenLookEvent = SDL_RegisterEvents(1);
    if (fullScreenLookEvent == static_cast<Uint32>(-1)) fullScreenLookEvent = 0;
    if (fullScreenLookEvent != 0) fullScreenTimer = SDL_AddTimer(kGrantLookMs, WakeForGrantLook, nullptr);
    LookAtFullScreenRequest();
    // With no clock to look again, the request is taken as SDL takes it.
    if (fullScreen.pending && fullScreenTimer == 0) EndFullScreenRequest();
    SdlRepresent();
}

bool SdlShownPicture(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!windowReady || shownHeight <= 0) return false;
    // What is about to be shown counts as shown: the key came after the program drew it.
    if (framePending) UploadAndPresent();
    argb.resize(shownIndices.size());
    for (size_t i = 0; i < shownIndices.size(); ++i) argb[i] = shownColours[shownIndices[i] & 15];
    width = kAreaW;
    height = shownHeight;
    return true;
}

void SdlWindowToPage(int wx, int wy, int& px, int& py) {
    if (!window) {
        px = py = 0;
        return;
    }
    // The window pixel under the pointer shows mostly one area pixel: that one is pointed at.
    double k = OutputPerWindow();
    AreaPlacement p = Place();
    px = SourcePixelAt(static_cast<int>(std::floor(wx * k)) - p.x, kAreaW, p.w);
    py = SourcePixelAt(static_cast<int>(std::floor(wy * k)) - p.y, kAreaH, p.h);
}

bool BkMousePresent() {
    // A mouse comes with the screen; SDL cannot tell whether one is plugged in.
    int driver = 0, mode = 0;
    return BkVideoDetect(driver, mode);
}

void BkMouseWarp(int x, int y) {
    if (!window) return;
    // The desktop's pointer is the user's: it moves with the program's cursor only while it is
    // over the window, where the two are one. Outside, it stays where the user left it, and the
    // program's cursor goes to it when it comes in.
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    if (gx < wx || gy < wy || gx >= wx + ww || gy >= wy + wh) return;
    double k = OutputPerWindow();
    AreaPlacement p = Place();
    SDL_WarpMouseInWindow(window, static_cast<int>((p.x + OutputPixelOf(x, kAreaW, p.w) + 0.5) / k),
                          static_cast<int>((p.y + OutputPixelOf(y, kAreaH, p.h) + 0.5) / k));
}
