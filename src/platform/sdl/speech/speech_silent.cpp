// The window's speech where the build has no speech service: nothing is said, and asking for it says so once.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_speech.h"

namespace {

bool told = false;

}  // namespace

void SpeechSay(const std::string&) {
    if (told) return;
    told = true;
    const char* asked = std::getenv("KVELIN_SPEECH");
    if (asked && std::strcmp(asked, "1") == 0)
        std::fputs("kvelin: no speech: this build has no speech-dispatcher\n", stderr);
}

void SpeechFinish() {}
