// kvelin-sim as a whole, with the real program: runs that end by themselves, start-up errors,
// screenshots on disk and the same results on every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

// Drops the newlines at the end first, as the text after the last newline would otherwise be
// empty. "0.000 a\n5.000 exit 125\n" gives "5.000 exit 125"; text without a newline comes back
// whole, and empty text stays empty.
std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

// Width, height, bit depth and colour type from a PNG's header chunk; false when it is no PNG.
bool PngHeader(const std::string& bytes, unsigned& width, unsigned& height, int& depth, int& colourType) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the 8 of the signature and the 25 of the whole header chunk: length, type, 13
    // bytes of data and checksum. The size is tested first because compare throws when its start
    // lies beyond the end, and the reads below reach byte 25.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        unsigned v = 0;
        // PNG numbers have their high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. Without
        // the cast a byte from 0x80 up could be negative and fill the upper bits with ones.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    depth = static_cast<unsigned char>(bytes[24]);
    colourType = static_cast<unsigned char>(bytes[25]);
    return true;
}

}  // namespace

TEST(SimEndToEnd, AnEmptyScriptEndsAtTheMenuWithTheLogOnDisk) {
    SimCase c;
    SimResult r = c.Run("");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_NE(r.err.find("kvelin-sim: script used up while the program waits for input (at "), std::string::npos)
        << r.err;
    EXPECT_EQ(TraceEvents(r.trace, "graphics on").size(), 1u) << r.trace;
    std::string last = LastLine(r.trace);
    // The time before the first space is cut off, since this test does not fix the moment at which
    // the program reaches its menu.
    EXPECT_EQ(last.substr(last.find(' ') + 1), "exit 125") << r.trace;
    EXPECT_FALSE(TraceEvents(r.trace, "frame").empty()) << "the menu was shown before the run ended";
    // The log is still open when the run ends; what it holds so far must be on disk.
    EXPECT_FALSE(LogSteps(c.Get("kvelin.log")).empty()) << c.Get("kvelin.log");
}

TEST(SimEndToEnd, ScreenshotsAreRgbPngsOfTheScreen) {
    SimCase c;
    // The second picture is taken at the idle point after the key, when the program has had its
    // turn to redraw.
    SimResult r = c.Run("screenshot menu.png\nkey Down\nscreenshot down.png\n", {"--no-cursor"});
    EXPECT_EQ(r.exitCode, 125) << r.err;
    for (const char* name : {"menu.png", "down.png"}) {
        unsigned w = 0, h = 0;
        int depth = 0, type = -1;
        // The values above could not pass the checks below, so each one must really have been read
        // from the file.
        ASSERT_TRUE(PngHeader(c.Get(name), w, h, depth, type)) << name;
        EXPECT_EQ(w, 640u);
        EXPECT_EQ(h, 480u);
        EXPECT_EQ(depth, 8);
        EXPECT_EQ(type, 2) << "8-bit RGB";
    }
    EXPECT_NE(c.Get("menu.png"), c.Get("down.png")) << "the highlight moved between the two pictures";
}

TEST(SimEndToEnd, TheTimeCapEndsTheRun) {
    SimCase c;
    SimResult r = c.Run("wait 100000\n", {"--max-time", "300"});
    EXPECT_EQ(r.exitCode, 124) << r.err;
    EXPECT_NE(r.err.find("kvelin-sim: virtual time cap of 300 ms passed"), std::string::npos) << r.err;
    // The clock stops exactly at the cap, so here the time can be compared too.
    EXPECT_EQ(LastLine(r.trace), "300.000 exit 124");
}

TEST(SimEndToEnd, ABadScriptLineStopsBeforeTheProgramStarts) {
    SimCase c;
    SimResult r = c.Run("key Down\n\nmouse 10\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(": line 3: mouse needs X and Y, whole numbers"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(c.Exists("kvelin.log"));
}

TEST(SimEndToEnd, TheSameScriptGivesTheSameRun) {
    const char* script = "key Down\nkey Down\nmouse 300 250\nwait 700\nkey Up\nscreenshot a.png\n";
    SimCase first, second;
    SimResult a = first.Run(script), b = second.Run(script);
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(first.Get("a.png"), second.Get("a.png"));
    // Two empty traces would also be equal, so this makes sure that there was a run to compare.
    EXPECT_FALSE(a.trace.empty());
}
