// The pads' watch on Linux: a thread sleeps on the open pads' device nodes and on /dev/input (a
// pad plugged in or pulled out), and has SDL read the joysticks only when one of them stirs.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_gamepad_watch.h"

namespace {

// What the watching thread sleeps on: the device nodes of the open pads, kept by the main thread.
std::mutex nodesLock;
std::vector<std::string> padNodes;
int watchWake = -1;  // an eventfd: the list changed

void Drain(int fd) {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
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
        PadWatchUpdateJoysticks();
    }
}

}  // namespace

bool PadWatchStart() {
    watchWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (watchWake < 0) return false;
    int inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd >= 0 && inotify_add_watch(inotifyFd, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        close(inotifyFd);
        inotifyFd = -1;
    }
    std::thread(Watch, inotifyFd).detach();
    return true;
}

void PadWatchSetNodes(const std::vector<std::string>& nodes, std::size_t) {
    {
        std::lock_guard<std::mutex> hold(nodesLock);
        padNodes = nodes;
    }
    uint64_t one = 1;
    if (watchWake >= 0 && write(watchWake, &one, sizeof one) < 0) {
    }
}
