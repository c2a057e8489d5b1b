// The PC speaker.
#pragma once

// Starts a steady tone. The timer divides 1193182 Hz by a whole number, so the tone heard
// is 1193182 / (1193182 / hz) Hz; 18 Hz or less gives no tone and leaves the speaker as it was.
void Sound(int hz);
// Stops the tone.
void NoSound();

// The frequency that Sound (hz) really plays, or 0 when it plays nothing.
double SpeakerFrequency(int hz);
