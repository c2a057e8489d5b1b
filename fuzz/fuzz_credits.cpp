// The credits scroller, with its style rule, on an arbitrary credits.tex, stopped after a while or left to run out.
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "ui/credits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint8_t control = in.Take();
    // Most inputs stop the scroller after a few passes; some let it run all the way.
    std::string script = "wait " + std::to_string((control & 0x3f) * 40) + "\n";
    if ((control & 0x40) == 0) script += "key Enter\n";
    FuzzFreshMachine(script);
    soundOn = control >> 7;
    FuzzPut("credits.tex", in.data, in.size);
    const int code = FuzzRun([] {
        FuzzGraphicsOn();
        ShowCredits();
    });
    FUZZ_EXPECT(code == -1);
    return 0;
}
