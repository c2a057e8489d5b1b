// The game directory in the browser's lasting storage: loaded before the program starts, saved after every change.
#include <unistd.h>

#include "platform/web/web_backend.h"

namespace {

// The page mounts the directory, loads it from storage and copies in the data files that are
// missing; 1 when the storage answered.
EM_JS(int, kv_storage_open, (const char* dir), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.kv.storageOpen(UTF8ToString(dir)).then(function(ok) { wakeUp(ok ? 1 : 0); });
    });
});

// 1 when everything in the directory reached storage.
EM_JS(int, kv_storage_save, (), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.kv.storageSave().then(function(ok) { wakeUp(ok ? 1 : 0); });
    });
});

constexpr const char* kGameDir = "/kvelin";

}  // namespace

bool WebStorageOpen() {
    bool ok = kv_storage_open(kGameDir) != 0;
    // The program runs in its own directory, where it checks that it lies.
    if (chdir(kGameDir) != 0) return false;
    return ok;
}

bool WebStorageSave() { return kv_storage_save() != 0; }
