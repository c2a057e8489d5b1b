// The game directory in the browser's lasting storage: loaded before the program starts, saved after every change.
#include <fcntl.h>
#include <unistd.h>

#include "platform/web/web_backend.h"
#include "platform/web/web_page_facts.h"

namespace {

// The page mounts the directory, loads it from storage and copies in the data files that are
// missing; 1 when the storage answered.
EM_JS(int, kv_storage_open, (const char* dir), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.kv.storageOpen(UTF8ToString(dir)).then(function(ok) { wakeUp(ok ? 1 : 0); });
    });
});

// 1 when everything in the directory reached storage; erasures alone wait for the next save
// unless `whole`. While the page is being closed the files are handed to the storage at once,
// without waiting for it to answer.
EM_JS(int, kv_storage_save, (int whole), {
    if (Module.kv.leaving) return Module.kv.storageFlushNow() ? 1 : 0;
    return Asyncify.handleSleep(function(wakeUp) { Module.kv.storageSaveAndWake(wakeUp, whole != 0); });
});

}  // namespace

bool WebStorageOpen() {
    bool ok = kv_storage_open(kPageGameDir) != 0;
    // The program runs in its own directory, where it checks that it lies.
    if (chdir(kPageGameDir) != 0) return false;
    return ok;
}

bool WebStorageSave(bool whole) { return kv_storage_save(whole ? 1 : 0) != 0; }

// The page's files are memory until the storage takes them: fsync has nothing to flush there.
// The C library's own would write the whole directory to the storage at every call, before the
// file even has its name; the storage is written once the file is closed under it (BkFileSaved).
extern "C" int fsync(int fd) {
    if (fcntl(fd, F_GETFD) == -1) return -1;
    return 0;
}
