// The credits on the simulated PC: how far the text column moves between two shown frames,
// over a whole run of the scroller. Every frame should move it by exactly 5 pixels.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/dosfiles.h"
#include "platform/sim/sim.h"
#include "ui/credits.h"
#include "bench_page_setup.h"

namespace {

// The text column, in screen pixels (inclusive).
constexpr int kLeft = 150, kTop = 1, kRight = 489, kBottom = 444;
constexpr int kLongestShift = 24;

using Column = std::vector<uint8_t>;  // (kBottom - kTop + 1) rows of (kRight - kLeft + 1)
constexpr int kW = kRight - kLeft + 1, kH = kBottom - kTop + 1;

Column previous;
bool havePrevious = false;
int framesShown = 0, blankFrames = 0, unmatched = 0;
std::map<int, int> shifts;  // pixels moved -> frames

bool Blank(const Column& c) {
    for (uint8_t p : c)
        if (p) return false;
    return true;
}

// The upward move that maps the previous column onto this one with no pixel differing, or -1.
int ShiftBetween(const Column& before, const Column& now) {
    for (int s = 0; s <= kLongestShift; ++s) {
        bool same = true;
        for (int y = 0; y + s < kH && same; ++y)
            for (int x = 0; x < kW; ++x)
                if (now[y * kW + x] != before[(y + s) * kW + x]) {
                    same = false;
                    break;
                }
        if (same) return s;
    }
    return -1;
}

void OnFrame(const uint8_t* pixels, int width, int height) {
    if (width != 640 || height != 480) return;
    ++framesShown;
    Column c(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c[y * kW + x] = pixels[(kTop + y) * width + kLeft + x];
    if (Blank(c)) {
        ++blankFrames;
    } else if (havePrevious && !Blank(previous)) {
        int s = ShiftBetween(previous, c);
        if (s < 0) ++unmatched;
        else ++shifts[s];
    }
    previous = std::move(c);
    havePrevious = true;
}

}  // namespace

int main() {
    const std::string dir = BenchStartGame();
    soundOn = 0;
    SimSetFrameHookForTests(OnFrame);
    ShowCredits();
    SimSetFrameHookForTests(nullptr);
    BenchEndGame(dir);

    int moved5 = shifts.count(5) ? shifts[5] : 0, pairs = unmatched;
    for (auto& [s, n] : shifts) pairs += n;
    std::printf("credits frames %d blank %d compared %d moved-by-5 %d other %d\n", framesShown, blankFrames, pairs,
                moved5, pairs - moved5);
    for (auto& [s, n] : shifts) std::printf("  moved %d px: %d frames\n", s, n);
    if (unmatched) std::printf("  no pure move: %d frames\n", unmatched);
    return pairs > 0 && moved5 == pairs ? 0 : 1;
}
