// What changed on the screen since the last frame went out: the graphics library and the mouse driver mark it, the pacing reads it.
// Only code under src/platform includes this.
#pragma once

void MarkPageChanged();    // a pixel of the page or the palette changed
void MarkScreenChanged();  // the cursor, the text screen or the display mode changed
// Whether anything was marked since the last PictureShown (at the start, the picture is still to be shown).
bool PictureChanged();
void PictureShown();       // a frame with everything marked so far has gone out
