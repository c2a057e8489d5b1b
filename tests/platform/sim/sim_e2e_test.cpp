// kvelin-sim as a whole, with the real program: runs that end by themselves, start-up errors,
// screenshots on disk and the same results on every run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

std::string LastLine(const std::string& text) {
    // A copy, because the newlines at the end are cut off first; otherwise "a\nb\n" would give an
    // empty last line instead of "b". Text with no newline comes back whole.
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

// Width, height, bit depth and colour type from a PNG's header chunk; false when it is no PNG.
bool PngHeader(const std::string& bytes, unsigned& width, unsigned& height, int& depth, int& colourType) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // 33 is the 8-byte signature plus the whole header chunk: 4 bytes of length, 4 of type, 13 of
    // data and 4 of checksum. The type therefore stands at 8 + 4 = 12, and the bounds check covers
    // every read below.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        unsigned v = 0;
        // The most significant byte comes first: 00 00 02 80 gives 0x280, or 640. Without the
        // cast, 0x80 would be negative where char is signed, and its sign bits would overwrite the
        // 02.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // The chunk's data starts at 16: width, then height, four bytes each, then one byte each for
    // depth and colour type.
    width = be32(16);
    height = be32(20);
    depth = static_cast<unsigned char>(bytes[24]);
    colourType = static_cast<unsigned char>(bytes[25]);
    return true;
}

}  // namespace

// With no script at all the program still gets as far as the menu. Exit code 125 stands for a
// script that ran out while the program waited for input, so here it is the expected end.
TEST(SimEndToEnd, AnEmptyScriptEndsAtTheMenuWithTheLogOnDisk) {
    SimCase c;
    SimResult r = c.Run("");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_NE(r.err.find("kvelin-sim: script used up while the program waits for input (at "), std::string::npos)
        << r.err;
    EXPECT_EQ(TraceEvents(r.trace, "graphics on").size(), 1u) << r.trace;
    std::string last = LastLine(r.trace);
    // Everything up to the first space is the time, which this test leaves open.
    EXPECT_EQ(last.substr(last.find(' ') + 1), "exit 125") << r.trace;
    EXPECT_FALSE(TraceEvents(r.trace, "frame").empty()) << "the menu was shown before the run ended";
    // The log is still open when the run ends; what it holds so far must be on disk.
    EXPECT_FALSE(LogSteps(c.Get("kvelin.log")).empty()) << c.Get("kvelin.log");
}

TEST(SimEndToEnd, ScreenshotsAreRgbPngsOfTheScreen) {
    SimCase c;
    // --no-cursor keeps the mouse pointer out of the pictures, so the comparison at the end is
    // about the screen alone.
    SimResult r = c.Run("screenshot menu.png\nkey Down\nscreenshot down.png\n", {"--no-cursor"});
    EXPECT_EQ(r.exitCode, 125) << r.err;
    for (const char* name : {"menu.png", "down.png"}) {
        unsigned w = 0, h = 0;
        int depth = 0, type = -1;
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
    // The wait asks for 100000 ms, yet the last line is stamped 300.000: the clock stops at the
    // cap and does not jump to the end of the wait.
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

// Each run has its own SimCase, so the second cannot pick up files from the first. The script
// mixes keys, mouse, a wait and a screenshot, and the trace is compared with its times.
TEST(SimEndToEnd, TheSameScriptGivesTheSameRun) {
    const char* script = "key Down\nkey Down\nmouse 300 250\nwait 700\nkey Up\nscreenshot a.png\n";
    SimCase first, second;
    SimResult a = first.Run(script), b = second.Run(script);
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(first.Get("a.png"), second.Get("a.png"));
    // Two empty traces would be equal as well, so this makes sure that something was compared.
    EXPECT_FALSE(a.trace.empty());
}

TEST(SimEndToEnd, KeysAfterAWaitReachAScreenThatNeverIdles) {
    // The credits scroll without ever waiting for input; the key after the wait still gets there.
    SimCase c;
    std::string credits = ReadWholeFile(std::string(KVELIN_GAME_DIR) + "/credits.tex");
    ASSERT_FALSE(credits.empty()) << "the game's credits text is built into the game directory";
    c.Put("credits.tex", credits);
    SimResult r = c.Run("key End\nkey Enter\nwait 1000\nkey Esc\n");
    // Exit code 0 means the program ended by itself; running out of script at an input wait would
    // give 125.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    double enterAt = -1, escAt = -1, offAt = -1;
    int framesBetween = 0;
    std::istringstream lines(r.trace);
    std::string line;
    // Only the first Enter, Esc and "graphics off" count, with -1 for not seen yet. stod reads the
    // time and stops at the space. Frames are counted after Enter and before Esc, the stretch in
    // which the script only waits.
    while (std::getline(lines, line)) {
        double at = std::stod(line);
        std::string event = line.substr(line.find(' ') + 1);
        if (event == "key 13" && enterAt < 0) enterAt = at;
        if (event == "key 27" && escAt < 0) escAt = at;
        if (event == "graphics off" && offAt < 0) offAt = at;
        if (event.rfind("frame ", 0) == 0 && enterAt >= 0 && escAt < 0) ++framesBetween;
    }
    ASSERT_GE(enterAt, 0) << r.trace;
    ASSERT_GE(escAt, 0) << r.trace;
    // The difference is exact because the wait is measured on the virtual clock, which the speed
    // of the machine does not affect.
    EXPECT_DOUBLE_EQ(escAt - enterAt, 1000.0) << r.trace;
    EXPECT_GT(framesBetween, 30) << "the credits went on scrolling while the script waited";
    // The key stops the scroller at the end of its pass, long before the text has run out.
    EXPECT_GT(offAt, escAt);
    EXPECT_LT(offAt - escAt, 100.0) << r.trace;
}

// With a mouse the cursor is shown exactly once; without one the trace has no cursor event of any
// kind, not even one that hides it.
TEST(SimEndToEnd, NoMouseMeansNoDriverAnswers) {
    SimCase c;
    SimResult with = c.Run(""), without = c.Run("", {"--no-mouse"});
    EXPECT_EQ(TraceEvents(with.trace, "cursor visible 1").size(), 1u) << with.trace;
    EXPECT_TRUE(TraceEvents(without.trace, "cursor").empty()) << without.trace;
    EXPECT_NE(with.out, without.out) << "the start-up checks tell whether a mouse answered";
}
