// The patterned, framed screen behind the main menu and the help viewer.
#pragma once

void DrawMenuBackdrop();
