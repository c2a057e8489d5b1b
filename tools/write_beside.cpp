// Writing a build tool's output beside its target and renaming it into place.
#include "write_beside.h"

#include <cerrno>
#include <cstdio>

bool WriteFileBeside(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        std::remove(temp.c_str());
        errno = error;
        return false;
    }
    return true;
}
