// A file written beside its target and renamed into place.
#include "platform/host/write_beside.h"

#include <cerrno>
#include <cstdio>

#include "platform/host/replace_file.h"

namespace {

// Removes the scratch file, keeping the errno that says why it is given up.
bool GiveUp(const std::string& temp) {
    int error = errno;
    std::remove(temp.c_str());
    errno = error;
    return false;
}

}  // namespace

bool WriteFileBeside(const std::string& path, const std::function<bool(std::string& bytes)>& make) {
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    std::string bytes;
    if (!make(bytes)) {
        int error = errno;
        std::fclose(f);
        errno = error;
        return GiveUp(temp);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !ReplaceFileWith(temp, path)) return GiveUp(temp);
    return true;
}

bool WriteFileBeside(const std::string& path, std::string_view bytes) {
    return WriteFileBeside(path, [bytes](std::string& out) {
        out = bytes;
        return true;
    });
}
