// The help markup line by line, and a whole help viewer session, on an arbitrary HELP.TXT.
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "help/help_markup.h"
#include "help/help_viewer.h"

namespace {

// Keys and clicks a reader might give before he quits with q.
const char* const kActions[] = {"key Space\n", "key Enter\n", "key g\nkey 5\nkey 0\nkey Enter\n",
                                "key G\nkey 9\nkey 9\nkey Backspace\nkey 1\nkey Enter\n",
                                "click\n", "hold 500\n", "key Home\n", "key PgDn\n"};

void CheckMarkup(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const HelpCommand* command = FindHelpCommand(line);
        if (command) FUZZ_EXPECT(command->line == line);
        int before = helpLineY;
        ApplyHelpLine(line);
        if (!command) FUZZ_EXPECT(helpLineY > before);  // a text line moves the page on
        FUZZ_EXPECT(helpTextX == 35 || helpTextX == 320 || helpTextX == 605);
        FUZZ_EXPECT(helpBold == 0 || helpBold == 1);
        FUZZ_EXPECT(IsCountedHelpLine(line) == (line.find('#') == std::string::npos));
        start = end + 1;
        if (helpLineY > 2000) helpLineY = 50;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint8_t control = in.Take();
    std::string script;
    for (int i = 0; i < control % 4; ++i) script += kActions[in.Take() % 8];
    // Home and Ctrl+F10 open the go-to prompt too, where q is ignored: Enter closes it first.
    script += "key Enter\nkey q\nkey q\nkey q\n";
    FuzzFreshMachine(script);
    soundOn = control >> 7;
    FuzzPut("HELP.TXT", in.data, in.size);

    int code = FuzzRun([&] {
        FuzzGraphicsOn();
        helpAlign = 1;
        helpTextX = 320;
        helpLineY = 50;
        CheckMarkup(std::string(reinterpret_cast<const char*>(in.data), in.size));
    });
    FUZZ_EXPECT(code == -1);
    code = FuzzRun([] { RunHelpViewer(); });
    FUZZ_EXPECT(code == -1);
    // An empty help file is replaced by the default text; any other is left as it was.
    if (in.size > 0) FUZZ_EXPECT(FuzzGet("HELP.TXT") == std::string(reinterpret_cast<const char*>(in.data), in.size));
    return 0;
}
