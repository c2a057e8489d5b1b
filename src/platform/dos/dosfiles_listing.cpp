// The name rule over a folder's listing, which is read again only when the folder may have changed.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>
#include <string>
#include <map>
#include <vector>

#include "platform/dos/dosfiles_internal.h"

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const char* name) {
    std::string out(name);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

std::string Join(const std::string& dir, const std::string& entry) {
    if (dir.empty()) return entry;
    if (dir.back() == '/') return dir + entry;
    return dir + "/" + entry;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Of the entries that fold to one name: the first in byte order, and how many there are.
struct Matches {
    std::string first;
    unsigned count = 0;
};

// What a folder's listing last showed of the names asked for in it, with the times that tell
// whether it has changed. Every change to a folder's entries sets its modification and change
// times to the moment of the change, as finely as its file system keeps time. Only the names
// asked for are kept (the program asks for a handful), so a folder of any size costs a few
// strings, and one listing answers for all of them.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec modified{}, changed{};
    bool current = false;  // false once the folder may have changed: the next look lists it again
    std::map<std::string, Matches> byFoldedName;
};

// The folders listed lately (the game's own directory, mostly); a listing is kept only when a
// later change would surely show in the folder's times.
constexpr std::size_t kKeptListings = 4;
std::vector<Listing> kept;
long listingsRead = 0;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Unchanged(const Listing& l, const struct stat& st) {
    return l.current && l.dev == st.st_dev && l.ino == st.st_ino && SameTime(l.modified, st.st_mtim) && SameTime(l.changed, st.st_ctim);
}

// A change within the same tick of the folder's clock as the listing would leave its times as
// they were: a listing is trusted only once the folder's last change is older than a tick.
// File systems that keep whole seconds (FAT has two) show it in their times' zero nanoseconds.
bool OldEnoughToTrust(const struct stat& st) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool wholeSeconds = st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
    const long long tickNs = wholeSeconds ? 3000000000ll : 100000000ll;
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000ll + t.tv_nsec; };
    const long long last = std::max(ns(st.st_mtim), ns(st.st_ctim));
    return ns(now) - last >= tickNs;
}

// Reads the folder's listing for the names already in out (folded) and fills in their
// matches afresh; false when it cannot be read.
bool ReadListing(const std::string& dir, Listing& out) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    ++listingsRead;
    for (auto& [folded, m] : out.byFoldedName) m = Matches();
    while (struct dirent* e = ::readdir(d)) {
        const std::size_t length = std::strlen(e->d_name);
        for (auto& [folded, m] : out.byFoldedName) {
            if (folded.size() != length || Folded(e->d_name) != folded) continue;
            if (m.count++ == 0 || std::strcmp(e->d_name, m.first.c_str()) < 0) m.first = e->d_name;
        }
    }
    ::closedir(d);
    return true;
}

// The first in byte order of the entries that match and are directories (the slow way: a
// name with several spellings, one of them a directory, is rare).
std::string FirstDirectory(const std::string& dir, const std::string& folded) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::string();
    ++listingsRead;
    std::string best;
    while (struct dirent* e = ::readdir(d)) {
        if (Folded(e->d_name) != folded) continue;
        if (!best.empty() && std::strcmp(e->d_name, best.c_str()) >= 0) continue;
        if (!IsDirectory(Join(dir, e->d_name))) continue;
        best = e->d_name;
    }
    ::closedir(d);
    return best;
}

}  // namespace

std::string FindEntry(const std::string& dir, const std::string& component, bool wantDirectory) {
    struct stat before;
    if (::stat(dir.empty() ? "." : dir.c_str(), &before) != 0) return std::string();
    const std::string folded = Folded(component.c_str());
    Listing* known = nullptr;
    for (Listing& l : kept)
        if (l.dev == before.st_dev && l.ino == before.st_ino) known = &l;
    const Listing* listing = nullptr;
    if (known && Unchanged(*known, before) && known->byFoldedName.count(folded)) listing = known;
    Listing fresh;
    if (!listing) {
        // The rule looks only at the name with its case folded, so every spelling the program
        // uses for one file (kvelin.ini, KVELIN.INI) reaches the same entry, whatever order
        // the directory lists them in. One listing answers for every name asked for so far.
        if (known) fresh.byFoldedName = known->byFoldedName;
        fresh.byFoldedName[folded];
        if (!ReadListing(dir, fresh)) return std::string();
        fresh.dev = before.st_dev;
        fresh.ino = before.st_ino;
        fresh.modified = before.st_mtim;
        fresh.changed = before.st_ctim;
        fresh.current = true;
        struct stat after;
        // Kept only when nothing changed while it was read, and nothing can change unseen.
        const bool keep = ::stat(dir.empty() ? "." : dir.c_str(), &after) == 0 && Unchanged(fresh, after) &&
                          OldEnoughToTrust(after);
        fresh.current = keep;
        if (known) {
            // The names asked for stay, to be answered by the next listing.
            *known = std::move(fresh);
            listing = known;
        } else {
            if (kept.size() >= kKeptListings) kept.erase(kept.begin());
            kept.push_back(std::move(fresh));
            listing = &kept.back();
        }
    }
    const Matches& m = listing->byFoldedName.at(folded);
    if (m.count == 0) return std::string();
    if (!wantDirectory) return m.first;
    if (m.count == 1) return IsDirectory(Join(dir, m.first)) ? m.first : std::string();
    return FirstDirectory(dir, folded);
}

void ForgetListings() {
    // The names asked for stay: the next listing answers for them all.
    for (Listing& l : kept) l.current = false;
}

long FolderListingsRead() { return listingsRead; }
