// The graphics library's state: the page, the drawing settings, the error, and their defaults.
#include "platform/graph/graph_state.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/machine/picture_changes.h"

const uint32_t kEgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

GraphPage graphPage = {
    {},
    {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF},
};
GraphSettings graphSettings;
bool graphInitialised = false;
int graphLastError = grOk;

bool GraphReady() {
    if (graphInitialised) return true;
    graphLastError = grNoInitGraph;
    return false;
}

void ResetGraphSettings() {
    int oldBk = graphSettings.bkColor;
    graphSettings = GraphSettings{};
    std::memset(graphSettings.fillPattern, 0xFF, sizeof graphSettings.fillPattern);
    if (std::memcmp(graphPage.palette, kEgaColours, sizeof kEgaColours) != 0) {
        std::memcpy(graphPage.palette, kEgaColours, sizeof kEgaColours);
        MarkPageChanged();
    }
    if (oldBk != 0) BkEvent("bkcolor 0");
}
