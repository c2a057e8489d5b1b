// A file written beside its target and renamed into place.
#include "platform/host/write_beside.h"

#include <cerrno>
#include <cstdio>

bool WriteFileBeside(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".part";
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
