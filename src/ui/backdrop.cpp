// The patterned, framed screen behind the main menu and the help viewer.
#include "ui/backdrop.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/graph.h"

void DrawMenuBackdrop() {
    LogStep("Nakresleni menu pozadi", logStepCounter);
    SetFillPattern(kBackdropPattern, 8);
    // Two fills over the same grid cost nothing visible; each Bar3D leaves its own border.
    SetColor(9);
    Bar3D(0, 0, 639, 479, 0, true);
    SetColor(1);
    Bar3D(1, 1, 638, 478, 0, true);
}
