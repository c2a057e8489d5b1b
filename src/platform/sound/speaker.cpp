// The PC speaker: tones quantised as the timer chip divides its 1193182 Hz clock.
#include "platform/speaker.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/machine/pacing.h"

namespace {

constexpr long kTimerHz = 1193182;
double speakerHz = 0;  // what the speaker plays now, 0 when silent

}  // namespace

double SpeakerFrequency(int hz) {
    if (hz <= 18 || hz > kTimerHz) return 0;
    long divisor = kTimerHz / hz;
    return static_cast<double>(kTimerHz) / static_cast<double>(divisor);
}

void Sound(int hz) {
    double played = SpeakerFrequency(hz);
    // The timer cannot count that slowly: the speaker keeps whatever it was doing.
    if (played == 0 || played == speakerHz) return;
    speakerHz = played;
    char text[64];
    std::snprintf(text, sizeof text, "sound %d %.3f", hz, played);
    BkEvent(text);
    BkSpeaker(played, SpeakerSwitchTimeUs());
}

void NoSound() {
    if (speakerHz == 0) return;
    speakerHz = 0;
    BkEvent("nosound");
    BkSpeaker(0, SpeakerSwitchTimeUs());
}
