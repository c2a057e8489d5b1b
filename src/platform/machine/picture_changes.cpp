// What changed on the screen since the last frame went out, apart from the pacing so that the graphics library can mark it from below.
#include "platform/machine/picture_changes.h"

namespace {

bool pictureChanged = true;  // the page, the palette, the cursor or the mode changed

}  // namespace

void MarkPageChanged() { pictureChanged = true; }
void MarkScreenChanged() { pictureChanged = true; }
bool PictureChanged() { return pictureChanged; }
void PictureShown() { pictureChanged = false; }
