// For the window scenarios only, preloaded into kvelin: a game pad made with SDL's virtual joystick,
// played by the lines a scenario writes to the FIFO named in KVELIN_VIRTUAL_PAD.
//
//   connect | remove | press BUTTON | release BUTTON | stick X Y   (BUTTON: SDL's number; X, Y -32768..32767)
//
// Each line is done once the program's SDL has its game controllers; the pad's state goes in
// through SDL's own joystick update, as a real pad's does.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

SDL_Joystick* pad = nullptr;

void Connect() {
    if (pad) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    // Every button up to the D-pad's and every axis, so that SDL numbers them as its layout does.
    desc.button_mask = (1u << desc.nbuttons) - 1;
    desc.axis_mask = (1u << desc.naxes) - 1;
    desc.name = "Kvelinada test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
        return;
    }
    pad = SDL_JoystickOpen(index);
}

void Remove() {
    if (!pad) return;
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(pad)) index = i;
    SDL_JoystickClose(pad);
    pad = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void Do(const std::string& line) {
    int a = 0, b = 0;
    SDL_LockJoysticks();
    if (line == "connect") {
        Connect();
    } else if (line == "remove") {
        Remove();
    } else if (pad && std::sscanf(line.c_str(), "press %d", &a) == 1) {
        SDL_JoystickSetVirtualButton(pad, a, SDL_PRESSED);
    } else if (pad && std::sscanf(line.c_str(), "release %d", &a) == 1) {
        SDL_JoystickSetVirtualButton(pad, a, SDL_RELEASED);
    } else if (pad && std::sscanf(line.c_str(), "stick %d %d", &a, &b) == 2) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(a));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(b));
    } else {
        std::fprintf(stderr, "virtual pad: cannot do \"%s\"\n", line.c_str());
    }
    // A virtual pad has no device node for the program to watch: its state goes in here.
    SDL_JoystickUpdate();
    SDL_UnlockJoysticks();
}

void Play(std::string fifo) {
    int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) usleep(10000);
        Do(line);
        // A pad's buttons count once the program has opened it as a game controller.
        for (int i = 0; line == "connect" && pad && i < 500; ++i) {
            if (SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad))) break;
            usleep(10000);
        }
        line.clear();
    }
    close(fd);
}

// The scenario's shell and its helpers start with the library preloaded too: only the program plays.
__attribute__((constructor)) void StartVirtualPad() {
    if (std::strcmp(program_invocation_short_name, "kvelin") != 0) return;
    const char* fifo = std::getenv("KVELIN_VIRTUAL_PAD");
    if (fifo && *fifo) std::thread(Play, std::string(fifo)).detach();
}

}  // namespace
