// The patterned, framed screen behind the main menu and the help viewer.
#include "ui/backdrop.h"

#include <cstdint>

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/graph.h"

namespace {

// A fine checkerboard: laid on the screen grid, so a pixel is set when x + y is even.
constexpr uint8_t kBackdropPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

}  // namespace

void DrawMenuBackdrop() {
    LogStep("Nakresleni menu pozadi", logStepCounter);
    SetFillPattern(kBackdropPattern, 8);
    // Two fills over the same grid cost nothing visible; each Bar3D leaves its own border.
    SetColor(9);
    Bar3D(0, 0, 639, 479, 0, true);
    SetColor(1);
    Bar3D(1, 1, 638, 478, 0, true);
}
