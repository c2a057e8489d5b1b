// The graphics library's state: the page, the drawing settings, the error, and their defaults.
#include "platform/graph/graph_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/machine/picture_changes.h"

namespace {

// The page as the program finds it: black, in the 16 colours. Made by the compiler, so the page
// is ready before any code runs.
constexpr GraphPage InitialPage() {
    GraphPage page{};
    std::copy(std::begin(kEgaColours), std::end(kEgaColours), page.palette);
    return page;
}

}  // namespace

constinit GraphPage graphPage = InitialPage();
GraphSettings graphSettings;
bool graphInitialised = false;
int graphLastError = grOk;

bool GraphReady() {
    if (graphInitialised) return true;
    graphLastError = grNoInitGraph;
    return false;
}

void ResetGraphSettings() {
    // Read before the defaults overwrite it, so that the event below goes out only when the
    // background was not already 0.
    int oldBk = graphSettings.bkColor;
    graphSettings = GraphSettings{};
    // The struct's default rows are all zero, which would fill as empty although fillStyle says 1,
    // solid.
    std::memset(graphSettings.fillPattern, 0xFF, sizeof graphSettings.fillPattern);
    // SetBkColor(1) leaves 0x0000AA in entry 0, for example.
    if (std::memcmp(graphPage.palette, kEgaColours, sizeof kEgaColours) != 0) {
        std::memcpy(graphPage.palette, kEgaColours, sizeof kEgaColours);
        MarkPageChanged();
    }
    if (oldBk != 0) BkEvent("bkcolor 0");
}
