// The frames that the pacing hands the window: a copy of each, what changed noted band by band.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_changed_area.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_screen_state.h"

// The area that the window places is the page that the graphics library draws.
static_assert(kAreaW == kPageWidth && kAreaH == kPageHeight);

namespace {

uint32_t shownPalette[16] = {};  // the last frame's palette, to see when it changes
// The page's stamp when the window last took it: the graphics page itself comes with every tile
// that a pixel changed in stamped since (its cursor's too), so only those bands are compared.
uint64_t pageStampTaken = 0;

}  // namespace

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
