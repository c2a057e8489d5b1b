// The real PC's game pads: SDL's game controllers, hot-plugged, any number at once, handed to the shared pad mapping.
//
// SDL looks at open joysticks by polling: its wait for events then wakes every millisecond,
// which an idle program must not do. So the window asks SDL to leave the joysticks alone
// (SDL_HINT_AUTO_UPDATE_JOYSTICKS) and a thread of its own, one per system
// (sdl_gamepad_watch_*.cpp), has SDL read the joysticks only when a pad may have stirred; that
// queues the controller events and so wakes the program's wait.
#include <map>
#include <string>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_gamepad_watch.h"

namespace {

// SDL's buttons in the shared layout; the guide button stays the system's (it maps to nothing).
struct ButtonMap {
    SDL_GameControllerButton sdl;
    PadButton pad;
};
constexpr ButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

std::map<SDL_JoystickID, SDL_GameController*> controllers;  // open now, by SDL's instance id

// Tells the watch which pads are open (by their device paths, where SDL knows them).
void SetNodes() {
    std::vector<std::string> nodes;
    for (auto& [id, gc] : controllers)
        if (const char* path = SDL_JoystickPath(SDL_GameControllerGetJoystick(gc))) nodes.emplace_back(path);
    PadWatchSetNodes(nodes, controllers.size());
}

void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (controllers.count(id)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) return;
    controllers[id] = gc;
    PadConnect(id);
    SetNodes();
}

void Close(SDL_JoystickID id) {
    auto it = controllers.find(id);
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    PadRemove(id);
    SetNodes();
}

}  // namespace

void SdlGamepadStart() {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads, then
    if (!PadWatchStart()) return;
    // The pads that are there already come as events at the first look.
    PadWatchUpdateJoysticks();
}

void SdlGamepadStop() { PadWatchStop(); }

bool SdlGamepadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return false;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        for (const ButtonMap& b : kButtons)
            if (b.sdl == e.cbutton.button)
                return PadButtonChange(e.cbutton.which, b.pad, e.type == SDL_CONTROLLERBUTTONDOWN);
        return false;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            return PadAxisChange(e.caxis.which,
                                 e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY,
                                 e.caxis.value / 32767.0);
        return false;
    default: return false;
    }
}
