// The simulated PC's script parser on arbitrary text: it accepts or names the bad line, and never crashes.
#include <string>

#include "fuzz_support.h"
#include "platform/sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFreshMachine("");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!SimLoadScript(text, error)) {
        FUZZ_EXPECT(error.rfind("line ", 0) == 0);
    } else {
        FUZZ_EXPECT(error.empty());
    }
    return 0;
}
