// The name rule over a folder's listing, which is read again only when the folder may have changed.
#include <algorithm>
#include <cstring>
#include <string>
#include <map>
#include <vector>

#include "platform/dos/dosfiles_internal.h"
#include "platform/dos/host_files.h"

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
    HostFileFacts facts;
    return HostPathFacts(path, facts) == 0 && facts.isDirectory;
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
    HostFolderStamp stamp;
    bool current = false;  // false once the folder may have changed: the next look lists it again
    std::map<std::string, Matches> byFoldedName;
};

// The folders listed lately (the game's own directory, mostly); a listing is kept only when a
// later change would surely show in the folder's times.
constexpr std::size_t kKeptListings = 4;
std::vector<Listing> kept;
long listingsRead = 0;

bool SameFolder(const HostFolderStamp& a, const HostFolderStamp& b) { return a.volume == b.volume && a.id == b.id; }

bool Unchanged(const Listing& l, const HostFolderStamp& now) {
    return l.current && SameFolder(l.stamp, now) && l.stamp.modifiedNs == now.modifiedNs &&
           l.stamp.changedNs == now.changedNs;
}

// A change within the same tick of the folder's clock as the listing would leave its times as
// they were: a listing is trusted only once the folder's last change is older than a tick.
// File systems that keep whole seconds (FAT has two) show it in their times' zero nanoseconds.
bool OldEnoughToTrust(const HostFolderStamp& st) {
    constexpr int64_t kSecond = 1000000000ll;
    const bool wholeSeconds = st.modifiedNs % kSecond == 0 && st.changedNs % kSecond == 0;
    const int64_t tickNs = wholeSeconds ? 3 * kSecond : kSecond / 10;
    return HostWallClockNs() - std::max(st.modifiedNs, st.changedNs) >= tickNs;
}

// Reads the folder's listing for the names already in out (folded) and fills in their
// matches afresh; false when it cannot be read.
bool ReadListing(const std::string& dir, Listing& out) {
    for (auto& [folded, m] : out.byFoldedName) m = Matches();
    const bool listed = HostListFolder(dir, [&](const char* name) {
        const std::size_t length = std::strlen(name);
        for (auto& [folded, m] : out.byFoldedName) {
            if (folded.size() != length || Folded(name) != folded) continue;
            if (m.count++ == 0 || std::strcmp(name, m.first.c_str()) < 0) m.first = name;
        }
    });
    if (listed) ++listingsRead;
    return listed;
}

// The first in byte order of the entries that match and are directories (the slow way: a
// name with several spellings, one of them a directory, is rare).
std::string FirstDirectory(const std::string& dir, const std::string& folded) {
    std::string best;
    const bool listed = HostListFolder(dir, [&](const char* name) {
        if (Folded(name) != folded) return;
        if (!best.empty() && std::strcmp(name, best.c_str()) >= 0) return;
        if (!IsDirectory(Join(dir, name))) return;
        best = name;
    });
    if (listed) ++listingsRead;
    return best;
}

}  // namespace

std::string FindEntry(const std::string& dir, const std::string& component, bool wantDirectory) {
    HostFolderStamp before;
    if (!HostFolderStampOf(dir, before)) return std::string();
    const std::string folded = Folded(component.c_str());
    Listing* known = nullptr;
    for (Listing& l : kept)
        if (SameFolder(l.stamp, before)) known = &l;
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
        fresh.stamp = before;
        fresh.current = true;
        HostFolderStamp after;
        // Kept only when nothing changed while it was read, and nothing can change unseen.
        const bool keep = HostFolderStampOf(dir, after) && Unchanged(fresh, after) && OldEnoughToTrust(after);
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
