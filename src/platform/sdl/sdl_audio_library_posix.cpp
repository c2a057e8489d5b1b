// The audio library's own complaints kept off stderr on Linux (ALSA's, on a machine without a sound card).
#include <dlfcn.h>

#include "platform/sdl/sdl_backend.h"

// ALSA's own library writes its trouble to stderr unless told otherwise: a machine without a
// sound card got eight lines of it at every start and at every reopening of the device. SDL
// loads the library by name, and so does this, before SDL does: both then share the one copy,
// whose handler stays for the run. The missing sound card is no error of the program's: the
// speaker is silent.
namespace {
void SayNothing(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void SdlQuietAudioLibrary() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA: nothing speaks out of turn
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(SayNothing);
    // The library stays loaded for the run, so that the handler does.
}
