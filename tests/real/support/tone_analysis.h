// Tones in recorded speaker sound: where each starts, how long it lasts and its pitch, from the square wave's flanks.
#pragma once

#include <vector>

struct Tone {
    double startMs;
    double lengthMs;
    double hz;  // 0 when the tone is too short to show a half period
};

// Mono samples at rate Hz. A silence of more than a few samples separates tones; within a
// sound, a change of the flanks' spacing starts a new tone.
std::vector<Tone> FindTones(const std::vector<float>& samples, int rate);

// The samples of a recording as SDL's disk audio driver writes them (32-bit floats, mono);
// false when the file cannot be opened.
bool ReadSamples(const char* path, std::vector<float>& samples);
