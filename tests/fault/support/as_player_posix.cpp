// Running the simulated PC as an ordinary user: a wrapper that drops root before the simulator starts.
#include "fault/support/as_player.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A small shell script beside nothing else, made once per test process.
const std::string& Wrapper() {
    static std::string path = [] {
        std::string tmpl = (fs::temp_directory_path() / "kvelin-player-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::string p = tmpl + "/sim-as-player";
        std::ofstream o(p);
        // Both exec steps keep the process number: the shell becomes setpriv, and setpriv becomes
        // the simulator, so the caller waits for the simulator itself. The quoted "$@" hands on
        // each argument unsplit, even one with blanks.
        o << "#!/bin/sh\nexec /usr/bin/setpriv --reuid=" << kPlayerUid << " --regid=" << kPlayerGid
          << " --clear-groups " << KVELIN_SIM << " \"$@\"\n";
        o.close();
        ::chmod(p.c_str(), 0755);
        ::chmod(tmpl.c_str(), 0755);
        // atexit takes a plain function, so the lambda can capture nothing and needs the name in a
        // static. dir is built before the handler is registered and so outlives it at exit; path
        // is already destroyed by then.
        static std::string dir = tmpl;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return p;
    }();
    return path;
}

}  // namespace

std::string WhyNoOtherUser() {
    if (::geteuid() != 0) return "needs root, to make files of two owners and run the program as the other";
    if (::access("/usr/bin/setpriv", X_OK) != 0) return "needs /usr/bin/setpriv (util-linux) to drop root";
    return "";
}

void SetOwner(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
    if (::lchown(path.c_str(), uid, gid) != 0) std::abort();
    struct stat st;
    // chmod follows links, so a link is left out and mode goes unused for it; otherwise the
    // target's rights would change.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && ::chmod(path.c_str(), mode) != 0) std::abort();
}

void GiveToPlayer(const SimCase& c) {
    for (const auto& e : fs::recursive_directory_iterator(c.dir))
        if (::lchown(e.path().c_str(), kPlayerUid, kPlayerGid) != 0) std::abort();
    // The iterator lists what is inside the directory but not the directory itself, which needs
    // its own change of owner.
    if (::chown(c.dir.c_str(), kPlayerUid, kPlayerGid) != 0) std::abort();
}

SimResult RunAsPlayer(SimCase& c, const std::string& script, const std::vector<std::string>& simOptions,
                      const std::vector<std::string>& programArgs) {
    c.simBinary = Wrapper();
    SimResult r = c.Run(script, simOptions, programArgs);
    // Left empty, so that later runs of this case do not use the wrapper.
    c.simBinary.clear();
    return r;
}

long OwnerOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_uid);
}
