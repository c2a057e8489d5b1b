// The real PC's game pads: SDL's game controllers, hot-plugged, any number at once, handed to the shared pad mapping.
//
// SDL looks at open joysticks by polling: its wait for events then wakes every millisecond,
// which an idle program must not do. So the window asks SDL to leave the joysticks alone
// (SDL_HINT_AUTO_UPDATE_JOYSTICKS) and a thread of its own sleeps on the pads' device nodes
// and on /dev/input (a pad plugged in or pulled out): only when one of them stirs does it have
// SDL read the joysticks, which queues the controller events and so wakes the program's wait.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <fcntl.h>
#include <unistd.h>

#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/sdl/sdl_backend.h"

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

// What the watching thread sleeps on: the device nodes of the open pads, kept by the main thread.
std::mutex nodesLock;
std::vector<std::string> padNodes;
int watchWake = -1;  // an eventfd: the list changed

void SetNodes() {
    std::vector<std::string> nodes;
    for (auto& [id, gc] : controllers)
        if (const char* path = SDL_JoystickPath(SDL_GameControllerGetJoystick(gc))) nodes.emplace_back(path);
    {
        std::lock_guard<std::mutex> hold(nodesLock);
        padNodes = nodes;
    }
    uint64_t one = 1;
    if (watchWake >= 0 && write(watchWake, &one, sizeof one) < 0) {
    }
}

void Drain(int fd) {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

// The watching thread reads the joysticks only while SDL has them: not once the program ends.
std::mutex updateLock;
bool stopped = false;

// Has SDL read every joystick: their events (and a pad plugged in or pulled out) go to the queue.
void UpdateJoysticks() {
    std::lock_guard<std::mutex> hold(updateLock);
    if (stopped) return;
    SDL_LockJoysticks();
    SDL_JoystickUpdate();
    SDL_UnlockJoysticks();
}

// Sleeps until a pad or /dev/input stirs. A new device node is only usable once the system
// has given it its rights, a moment later: SDL is asked again then.
void Watch(int inotifyFd) {
    std::map<std::string, int> open;  // our own reading ends of the pads' nodes
    int settleMs = -1;
    for (;;) {
        std::vector<std::string> nodes;
        {
            std::lock_guard<std::mutex> hold(nodesLock);
            nodes = padNodes;
        }
        for (auto it = open.begin(); it != open.end();) {
            bool kept = false;
            for (const std::string& n : nodes) kept |= n == it->first;
            if (kept) {
                ++it;
            } else {
                close(it->second);
                it = open.erase(it);
            }
        }
        for (const std::string& n : nodes) {
            if (open.count(n)) continue;
            int fd = ::open(n.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) open[n] = fd;
        }
        std::vector<pollfd> fds = {{watchWake, POLLIN, 0}};
        if (inotifyFd >= 0) fds.push_back({inotifyFd, POLLIN, 0});
        for (auto& [n, fd] : open) fds.push_back({fd, POLLIN, 0});
        int ready = poll(fds.data(), fds.size(), settleMs);
        if (ready < 0) continue;
        bool plugged = false;
        for (const pollfd& p : fds) {
            if (!(p.revents & (POLLIN | POLLERR | POLLHUP))) continue;
            Drain(p.fd);
            if (p.fd == inotifyFd) plugged = true;
            // A node that is gone reads as an error for ever: SDL sees the removal, and the
            // main thread's new list drops it.
            if (p.revents & (POLLERR | POLLHUP))
                for (auto& [n, fd] : open)
                    if (fd == p.fd) plugged = true;
        }
        settleMs = plugged ? 250 : ready == 0 && settleMs == 250 ? 1000 : -1;
        UpdateJoysticks();
    }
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
    watchWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (watchWake < 0) return;
    int inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd >= 0 && inotify_add_watch(inotifyFd, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        close(inotifyFd);
        inotifyFd = -1;
    }
    // The pads that are there already come as events at the first look.
    UpdateJoysticks();
    std::thread(Watch, inotifyFd).detach();
}

void SdlGamepadStop() {
    std::lock_guard<std::mutex> hold(updateLock);
    stopped = true;
}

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
