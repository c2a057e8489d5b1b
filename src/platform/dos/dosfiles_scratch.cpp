// The names of the scratch files that rewrites write beside the files they replace, on every system.
#include <cstdlib>
#include <string>

#include "platform/dos/dosfiles_internal.h"

namespace {

// Builds scratch file names and takes them apart again, so that the stale-file cleanup can tell
// from a folder entry alone which file and process it belongs to.
const std::string kScratchHead = ".~";
const std::string kScratchTail = ".new";

}  // namespace

std::string ScratchName(const std::string& base, long pid) {
    return kScratchHead + base + "." + std::to_string(pid) + kScratchTail;
}

bool ParseScratchName(const std::string& entry, std::string& base, long& pid) {
    const std::size_t head = kScratchHead.size(), tail = kScratchTail.size();
    if (entry.size() <= head + tail + 2 || entry.compare(0, head, kScratchHead) != 0 ||
        entry.compare(entry.size() - tail, tail, kScratchTail) != 0)
        return false;
    const std::string middle = entry.substr(head, entry.size() - head - tail);
    // The last dot divides, as the base may hold dots itself: ".~kvelin.ini.123.new" gives
    // "kvelin.ini" and 123.
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size()) return false;
    const std::string digits = middle.substr(dot + 1);
    // Nine digits fit even a 32-bit long, so strtol below cannot overflow.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    base = middle.substr(0, dot);
    pid = std::strtol(digits.c_str(), nullptr, 10);
    // Zero is refused, since POSIX kill takes it for the caller's own process group.
    return pid > 0;
}

