// The font error report, with a build of the simulated PC whose Small font image is corrupt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/support/frame_expect.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

const std::string kBadSmallSim = std::string(KVELIN_BINARY_DIR) + "/kvelin-sim-badsmall";

}  // namespace

TEST(FontRegistration, CorruptSmallFontEndsWithItsReport) {
    if (!std::filesystem::exists(kBadSmallSim)) GTEST_SKIP() << "no " << kBadSmallSim << " in this build";
    for (bool nolog : {false, true}) {
        SimCase c;
        c.simBinary = kBadSmallSim;
        SimResult r = c.Run(kQuickQuit, {}, nolog ? std::vector<std::string>{"/nolog"} : std::vector<std::string>{});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        // The blank line of the start, then the name, ": " and the library's message; nothing else.
        ASSERT_EQ(r.out.rfind("\r\nSmall: ", 0), 0u) << U8(r.out);
        EXPECT_TRUE(EndsWith(r.out, "\r\n"));
        EXPECT_GT(r.out.size(), std::string("\r\nSmall: \r\n").size()) << "no library message";
        EXPECT_EQ(r.out.find("\r\n", 2), r.out.size() - 2) << "more than one line: " << U8(r.out);
        EXPECT_TRUE(TraceEvents(r.trace, "graphics on").empty());
        if (nolog) {
            EXPECT_FALSE(c.Exists("kvelin.log"));
        } else {
            EXPECT_EQ(c.Get("kvelin.log"),
                      LogOf({"Inicializace fontu", "Probiha registrace fontu", "Vypis hlaseni od chyby fontu"}));
        }
    }
}
