// The game directory in the browser's lasting storage: loaded before the program starts, each change stored as the program makes it.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/backend.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page_facts.h"

namespace {

// The page loads the directory from storage into the page's memory and copies in the data
// files that are missing; 1 when the storage answered.
EM_JS(int, kv_storage_open, (const char* dir), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.kv.storageOpen(UTF8ToString(dir)).then(function(ok) { wakeUp(ok ? 1 : 0); });
    });
});

// The file at PATH (or, for "", nothing of its own) goes to storage, if it lies in the game
// directory, with every change that waits for a save: 1 once the storage has them all. While
// the page is being closed they are handed to the storage at once, without waiting for it to answer.
EM_JS(int, kv_storage_save, (const char* path), {
    var name = Module.kv.gameFileName(UTF8ToString(path));
    if (Module.kv.leaving) return Module.kv.storageFlushNow(name) ? 1 : 0;
    return Asyncify.handleSleep(function(wakeUp) { Module.kv.storageSaveAndWake(wakeUp, name); });
});

// The file at PATH changed in a way that costs no save of its own (created or written while it
// stays open, or erased): if it lies in the game directory, it goes to storage with the next save.
EM_JS(void, kv_storage_wait, (const char* path, int erased), {
    var name = Module.kv.gameFileName(UTF8ToString(path));
    if (name) Module.kv.storageWait(name, erased != 0);
});

}  // namespace

bool WebStorageOpen() {
    bool ok = kv_storage_open(kPageGameDir) != 0;
    // The program runs in its own directory, where it checks that it lies.
    if (chdir(kPageGameDir) != 0) return false;
    return ok;
}

bool WebStorageSave() { return kv_storage_save("") != 0; }

int BkFileSaved(FileOp op, const std::string& hostPath) {
    // A file still open and a file erased wait for the next save (a scratch file made, closed
    // and erased in one step then costs one transaction, not two); a closed file and new
    // attributes are stored before the program goes on.
    if (op == FileOp::Create || op == FileOp::Write || op == FileOp::Erase) {
        kv_storage_wait(hostPath.c_str(), op == FileOp::Erase ? 1 : 0);
        return 0;
    }
    // A file that the browser's storage did not take is no file saved: the program hears of
    // it as of a disk that would not write.
    return kv_storage_save(hostPath.c_str()) != 0 ? 0 : 101;
}

// The page's files are memory until the storage takes them: fsync has nothing to flush there,
// and takes no detour through the C library's asynchronous one. The storage takes a file once
// it is closed under it (BkFileSaved).
extern "C" int fsync(int fd) {
    if (fcntl(fd, F_GETFD) == -1) return -1;
    return 0;
}
