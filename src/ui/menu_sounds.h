// The speaker tones of the menus: single tones, the quit sweeps and the exit tune.
#pragma once

// One tone: Sound (hz), Delay (ms), NoSound.
void PlayTone(int hz, int ms);
// From fromHz down to toHz, one Hz a step, 17 ms a step; the speaker stays silent for
// the steps of 18 Hz and less.
void PlayDescendingSweep(int fromHz, int toHz);
// The short tune after the credits, on the text screen.
void PlayExitTune();
