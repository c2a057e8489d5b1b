// The settings file on arbitrary bytes: validation, the repair dialog's answer, and what the file holds afterwards.
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint8_t control = in.Take();
    // The answers the dialog may get; the last ones leave it waiting.
    static const char* const kAnswers[] = {"key a\n", "key A\n", "key n\n", "key N\n", "key x\nkey a\n", ""};
    FuzzFreshMachine(kAnswers[control % 6]);
    forceSettingsWrite = (control & 0x80) != 0;
    soundOn = (control >> 3) & 1;
    musicOn = (control >> 4) & 1;
    const bool noFile = (control & 0x40) != 0;
    if (noFile) {
        std::remove("kvelin.ini");
    } else {
        FuzzPut("kvelin.ini", in.data, in.size);
    }
    const std::string before = FuzzGet("kvelin.ini");
    const int code = FuzzRun([] { CheckSettingsFile("kvelin.ini"); });

    const std::string after = FuzzGet("kvelin.ini");
    if (code == -1) {
        // Two valid lines by the reader's rules; lines after them do not matter.
        const std::vector<std::string> lines = DosLines(after);
        FUZZ_EXPECT(lines.size() >= 2);
        const std::string& a = lines[0];
        const std::string& b = lines[1];
        FUZZ_EXPECT(a == "0" || a == "1");
        FUZZ_EXPECT(b == "0" || b == "1");
        FUZZ_EXPECT(soundOn == a[0] - '0' && musicOn == b[0] - '0');
    } else {
        // A refused repair (1) or a dialog still waiting (125) leaves the file as it was.
        FUZZ_EXPECT(code == 1 || code == 125);
        if (!forceSettingsWrite) FUZZ_EXPECT(after == before);
    }
    return 0;
}
