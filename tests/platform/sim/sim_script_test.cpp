// The simulator's script language: which lines it takes, what they put into the machine, and its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/machine/machine.h"
#include "platform/sim/sim.h"
#include "support/sim_run.h"

namespace {

// Runs the loaded script's first idle point and returns the key codes it put in the buffer.
std::vector<int> KeysAtFirstIdlePoint(const std::string& script) {
    // The reset comes first, so keys or script lines left by an earlier case cannot show up in
    // this one's codes.
    SimResetForTests();
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns a vector. After a failed load the helper therefore
    // still goes on to the wait.
    EXPECT_TRUE(SimLoadScript(script, error)) << script << ": " << error;
    // One idle point runs one input action, so only the script's first input line counts here. A
    // type line is a single action: "type Ahoj" gives all four codes in this one wait.
    BkWaitForUser(BkNowUs() + 1000, UINT64_MAX);
    // Codes are collected in the order the program would read them. An extended key takes two
    // entries, 0 and then its scan code, so "key Up" comes back as 0, 72.
    std::vector<int> codes;
    while (!KbdEmpty()) codes.push_back(KbdPop());
    return codes;
}

}  // namespace

// Besides the key names, the table pins how a line is read: spaces around it and a trailing
// carriage return are dropped, a space inside typed text is kept, and UTF-8 letters become single
// code page bytes. The last case shows that comments and blank lines use up no idle point.
TEST(SimScript, KeyLinesPutTheirCodes) {
    struct Case {
        const char* line;
        std::vector<int> codes;
    } cases[] = {
        {"key Enter", {13}},
        {"key Esc", {27}},
        {"key Space", {32}},
        {"key Backspace", {8}},
        {"key Up", {0, 72}},
        {"key Down", {0, 80}},
        {"key Home", {0, 71}},
        {"key End", {0, 79}},
        {"key PgDn", {0, 81}},
        {"key CtrlR", {18}},
        {"key CtrlF10", {0, 103}},
        {"key AltF10", {0, 113}},
        {"key q", {'q'}},
        {"key Q", {'Q'}},
        {"key 5", {'5'}},
        {"key #", {'#'}},
        {"key \xC3\xA1", {0xA0}},  // á is one character of code page 852
        {"code 0 72", {0, 72}},
        {"code 255", {255}},
        {"type Ahoj", {'A', 'h', 'o', 'j'}},
        {"type a b", {'a', ' ', 'b'}},
        {"type \xC5\xBE\x6C", {0xA7, 'l'}},  // žl
        {"   key Enter   ", {13}},
        {"key Enter\r", {13}},
        {"# a comment\n\n  \nkey Tab", {9}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeysAtFirstIdlePoint(c.line), c.codes) << c.line;
}

TEST(SimScript, BadLinesAreNamedWithTheirNumbers) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"jump", "line 1: unknown action \"jump\""},
        {"Key Enter", "line 1: unknown action \"Key\""},
        {"key", "line 1: key needs one key name, such as Enter or q"},
        {"key Enter Esc", "line 1: key needs one key name, such as Enter or q"},
        {"key Entr", "line 1: unknown key \"Entr\""},
        {"key \xE2\x82\xAC", "line 1: unknown key \"\xE2\x82\xAC\""},  // € is not in the code page
        {"code", "line 1: code needs one or more numbers from 0 to 255"},
        {"code 256", "line 1: bad code \"256\" (a number from 0 to 255)"},
        {"code 1 x", "line 1: bad code \"x\" (a number from 0 to 255)"},
        {"type", "line 1: type needs the text to type"},
        {"type   ", "line 1: type needs the text to type"},
        {"type \xE2\x82\xAC", "line 1: type: a character of the text is not in code page 852"},
        {"mouse 10", "line 1: mouse needs X and Y, whole numbers"},
        {"mouse 10 y", "line 1: mouse needs X and Y, whole numbers"},
        {"mouse 1.5 2", "line 1: mouse needs X and Y, whole numbers"},
        {"press 1", "line 1: press takes nothing after it"},
        {"click now", "line 1: click takes nothing after it"},
        {"buttons 8", "line 1: buttons needs a mask from 0 to 7"},
        {"buttons", "line 1: buttons needs a mask from 0 to 7"},
        {"tap 10", "line 1: tap needs X and Y, whole numbers, and may take a time in milliseconds"},
        {"tap 10 20 30 40", "line 1: tap needs X and Y, whole numbers, and may take a time in milliseconds"},
        {"tap 10 20 -1", "line 1: tap: the time is milliseconds, a whole number"},
        {"hold", "line 1: hold needs a time in milliseconds, a whole number"},
        {"hold -5", "line 1: hold needs a time in milliseconds, a whole number"},
        {"wait 1s", "line 1: wait needs a time in milliseconds, a whole number"},
        {"screenshot", "line 1: screenshot needs one file name ending in .png"},
        {"screenshot shot.bmp", "line 1: screenshot needs one file name ending in .png"},
        {"screenshot .png", "line 1: screenshot needs one file name ending in .png"},
        {"pixel 640 0", "line 1: pixel needs X from 0 to 639 and Y from 0 to 479"},
        {"pixel 0 480", "line 1: pixel needs X from 0 to 639 and Y from 0 to 479"},
        {"pixel -1 0", "line 1: pixel needs X from 0 to 639 and Y from 0 to 479"},
        {"# comment\n\nkey Enter\nwiat 100", "line 4: unknown action \"wiat\""},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(SimLoadScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
}

// These sit at the edges of what is accepted: mouse and tap take positions off the screen while
// pixel stops at 639 and 479, the time after tap is optional, a wait may be 0, and .PNG is as good
// as .png. No idle point is reached, so only loading is tested.
TEST(SimScript, GoodLinesOfEveryKindLoad) {
    const char* lines[] = {"mouse 10 20", "mouse -5 9999", "press", "release", "click", "buttons 3",
                           "hold 200", "tap 5 6", "tap -5 9999 450", "wait 0", "wait 100", "screenshot a.png", "screenshot B.PNG",
                           "pixel 0 0", "pixel 639 479"};
    for (const char* line : lines) {
        std::string error;
        EXPECT_TRUE(SimLoadScript(line, error)) << line << ": " << error;
    }
}

TEST(SimScript, AFailedLoadKeepsTheScriptBefore) {
    SimResetForTests();
    std::string error;
    ASSERT_TRUE(SimLoadScript("key x", error));
    // The first line is valid and the fault comes on the second, so a loader that installed lines
    // as it parsed them would leave "key y" behind.
    EXPECT_FALSE(SimLoadScript("key y\nbogus", error));
    BkWaitForUser(BkNowUs() + 1000, UINT64_MAX);
    // ASSERT stops the test here, so the pop below never runs on an empty buffer.
    ASSERT_FALSE(KbdEmpty());
    EXPECT_EQ(KbdPop(), 'x');
    EXPECT_TRUE(KbdEmpty());
}

// The trace has one entry per code, not per key: Up gives 0 and 72, and "ok" gives 111 and 107.
TEST(SimScript, EveryCodePutInTheBufferIsTraced) {
    SimResetForTests();
    std::string error;
    ASSERT_TRUE(SimLoadScript("key Up\ntype ok", error));
    // Two waits for two script lines, since each input action needs an idle point of its own.
    BkWaitForUser(BkNowUs() + 1000, UINT64_MAX);
    BkWaitForUser(BkNowUs() + 1000, UINT64_MAX);
    EXPECT_EQ(TraceEvents(SimTraceText(), "key"),
              (std::vector<std::string>{"key 0", "key 72", "key 111", "key 107"}));
}
