// The speaker tones of the menus: single tones, the quit sweeps and the exit tune.
#include "ui/menu_sounds.h"

#include "platform/speaker.h"
#include "platform/timer.h"

namespace {

constexpr int kSweepStepMs = 17;

// One step of the exit tune; hz 0 is a silence. The tones run into each other with no
// gap, so only a listed silence switches the speaker off.
struct TuneStep {
    int hz;
    int ms;
};

constexpr TuneStep kExitTune[] = {
    {320, 30}, {500, 40}, {0, 10}, {250, 30}, {150, 35}, {100, 40}, {90, 50}, {50, 90},
};

}  // namespace

void PlayTone(int hz, int ms) {
    Sound(hz);
    Delay(ms);
    NoSound();
}

void PlayDescendingSweep(int fromHz, int toHz) {
    for (int f = fromHz; f >= toHz; --f) PlayTone(f, kSweepStepMs);
}

void PlayExitTune() {
    for (const TuneStep& step : kExitTune) {
        if (step.hz == 0)
            NoSound();
        else
            Sound(step.hz);
        Delay(step.ms);
    }
    NoSound();
}
