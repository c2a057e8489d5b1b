// The simulator's pad action: the lines it takes, and the pads a script may use.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim.h"

// Loading alone is tested; no idle point runs. The loader follows which pads are connected from
// line to line, so a press is good only after its connect, and a removed pad may connect again.
// Both spellings of centre are taken.
TEST(SimScriptPad, GoodPadLinesLoad) {
    const char* scripts[] = {
        "pad connect\npad press A\npad release A\npad stick 0 -1\npad stick -0.5 0.25\npad centre\npad remove",
        "pad 3 connect\npad 3 press Start\npad 3 remove\npad 3 connect",
        "pad connect\npad press Select\npad press LeftShoulder\npad press Up\npad center",
    };
    for (const char* script : scripts) {
        std::string error;
        EXPECT_TRUE(SimLoadScript(script, error)) << script << ": " << error;
    }
}

TEST(SimScriptPad, BadPadLinesAreNamed) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"pad", "line 1: pad needs connect, remove, press BUTTON, release BUTTON, stick X Y or centre"},
        {"pad jump", "line 1: pad needs connect, remove, press BUTTON, release BUTTON, stick X Y or centre"},
        {"pad press A", "line 1: pad 0 is not connected (pad connect first)"},
        {"pad connect\npad 1 press A", "line 2: pad 1 is not connected (pad connect first)"},
        {"pad connect\npad remove\npad press A", "line 3: pad 0 is not connected (pad connect first)"},
        {"pad connect\npad connect", "line 2: pad 0 is connected already"},
        {"pad connect\npad press Z", "line 2: unknown pad button \"Z\""},
        {"pad connect\npad press", "line 2: pad press needs a button: A, B, X, Y, Back, Start, Guide, LeftShoulder, RightShoulder, Up, Down, Left, Right, LeftStick, RightStick"},
        {"pad connect\npad stick 0", "line 2: pad stick needs X and Y from -1 to 1 (y downwards)"},
        {"pad connect\npad stick 0 1.5", "line 2: pad stick needs X and Y from -1 to 1 (y downwards)"},
        {"pad connect\npad stick up 1", "line 2: pad stick needs X and Y from -1 to 1 (y downwards)"},
        {"pad connect now", "line 1: pad connect takes nothing after it"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SimLoadScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
}
