// kvelin in a web page: the game directory from the browser's storage, the address's switches, then the program.
#include <string>
#include <vector>

#include "platform/dos/program_start.h"
#include "platform/web/web_backend.h"

namespace {

// The switches of the page's address ("?nolog&nomouse") as the program's arguments.
EM_JS(int, kv_switch, (const char* name), { return Module.kv.hasSwitch(UTF8ToString(name)) ? 1 : 0; });

}  // namespace

int main() {
    WebMachineStart();
    // Storage that the browser refuses leaves a directory that cannot save: the program's own
    // error paths say so at its first save.
    WebStorageOpen();
    std::vector<std::string> args = {"kvelin"};
    for (const char* name : {"nolog", "nomouse"})
        if (kv_switch(name)) args.push_back(std::string("/") + name);
    StartProgram(args);
}
