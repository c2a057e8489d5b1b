// Free memory on the Linux host: MemAvailable, bounded by the cgroup's limit.
#include "platform/host/memory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A limit at or above this counts as none: cgroup v1 writes "no limit" as a page-rounded 2^63.
constexpr int64_t kNoLimit = int64_t(1) << 60;

bool ReadFirstWord(const std::string& path, std::string& word) {
    std::ifstream in(path);
    return static_cast<bool>(in >> word);
}

bool ReadNumber(const std::string& path, int64_t& value) {
    std::string word;
    if (!ReadFirstWord(path, word)) return false;
    try {
        std::size_t used = 0;
        long long v = std::stoll(word, &used);
        if (used != word.size()) return false;
        value = v;
        return true;
    } catch (...) {
        return false;  // "max", or garbage
    }
}

// MemAvailable (MemFree on kernels that lack it), in bytes; -1 when unreadable.
int64_t MemInfoAvailable(const std::string& procDir) {
    std::ifstream in(procDir + "/meminfo");
    std::string key;
    int64_t kb = 0, memFree = -1;
    while (in >> key >> kb) {
        if (key == "MemAvailable:") return kb * 1024;
        if (key == "MemFree:") memFree = kb * 1024;
        in.ignore(256, '\n');
    }
    return memFree;
}

// The cgroup directory of this process, and each of its ancestors up to the mount point:
// a limit on any of them binds. Inside a container the path may name a directory the
// container cannot see; the walk then still reaches the mount point, which is its cgroup.
std::vector<std::string> CgroupLevels(const std::string& mount, const std::string& path) {
    std::vector<std::string> levels;
    std::string p = path;
    while (!p.empty() && p != "/") {
        levels.push_back(mount + p);
        std::size_t cut = p.find_last_of('/');
        p = cut == std::string::npos ? std::string() : p.substr(0, cut);
    }
    levels.push_back(mount);
    return levels;
}

// What the limits along the levels leave free; kNoLimit when none binds.
int64_t CgroupHeadroom(const std::vector<std::string>& levels, const char* limitFile, const char* usageFile) {
    int64_t headroom = kNoLimit;
    for (const std::string& dir : levels) {
        int64_t limit = 0;
        if (!ReadNumber(dir + "/" + limitFile, limit) || limit >= kNoLimit) continue;
        int64_t usage = 0;
        ReadNumber(dir + "/" + usageFile, usage);
        headroom = std::min(headroom, std::max<int64_t>(0, limit - usage));
    }
    return headroom;
}

int64_t CgroupFree(const std::string& procDir, const std::string& cgroupRoot) {
    std::ifstream in(procDir + "/self/cgroup");
    std::string line;
    int64_t headroom = kNoLimit;
    while (std::getline(in, line)) {
        // "hierarchy-id:controllers:path"
        std::size_t a = line.find(':');
        std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        std::string controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        if (line.compare(0, a, "0") == 0 && controllers.empty()) {
            headroom = std::min(headroom, CgroupHeadroom(CgroupLevels(cgroupRoot, path), "memory.max",
                                                         "memory.current"));
            continue;
        }
        std::stringstream list(controllers);
        std::string c;
        while (std::getline(list, c, ','))
            if (c == "memory")
                headroom = std::min(headroom, CgroupHeadroom(CgroupLevels(cgroupRoot + "/memory", path),
                                                             "memory.limit_in_bytes",
                                                             "memory.usage_in_bytes"));
    }
    return headroom;
}

}  // namespace

int64_t HostFreeMemoryFrom(const std::string& procDir, const std::string& cgroupRoot) {
    int64_t avail = MemInfoAvailable(procDir);
    int64_t cgroup = CgroupFree(procDir, cgroupRoot);
    if (cgroup < kNoLimit) avail = avail < 0 ? cgroup : std::min(avail, cgroup);
    return avail;
}
