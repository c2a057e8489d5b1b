// Putting the frame on the window, for the window's other files.
// Only the window's own files in src/platform/sdl include this.
#pragma once

// Puts the frame taken last on the screen now: what changed, or the whole window where all of it
// is due, the desktop's pointer as the frame wants it.
void UploadAndPresent();
