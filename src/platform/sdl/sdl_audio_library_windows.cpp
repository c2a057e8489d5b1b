// On Windows the audio library says nothing of a missing sound card: there is nothing to quiet.
#include "platform/sdl/sdl_backend.h"

void SdlQuietAudioLibrary() {}
