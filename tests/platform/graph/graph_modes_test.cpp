// InitGraph on each adapter, the driver image check, modes and their defaults, errors, the background colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "graph_test_fixture.h"
#include "platform/backend.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_driver.h"
#include "platform/machine/pacing.h"
#include "platform/sim/sim_state.h"

namespace {

// Counts plain substring matches, resuming one character after each hit, so overlapping matches
// count too. "graphmode 2" would also be found inside a longer number that starts with 2.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Returns a fresh copy of the image bytes, so a test can damage, shorten or extend it while
// EgaVgaDriverImage stays intact for the tests that register it directly.
std::vector<unsigned char> GoodDriver() {
    return {EgaVgaDriverImage.data, EgaVgaDriverImage.data + EgaVgaDriverImage.size};
}

// Shared by the check after InitGraph and the one after SetGraphMode, which must leave the same
// state. It uses EXPECT throughout, so one run reports each setting that differs instead of
// stopping at the first.
void ExpectDefaultSettings() {
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(GetBkColor(), 0);
    // Compares the palette as a whole, entry 0 included. SetBkColor rewrites that entry, so a
    // background left over from earlier would fail here as well as in GetBkColor.
    EXPECT_EQ(std::memcmp(graphPage.palette, kEgaColours, sizeof kEgaColours), 0);
    EXPECT_EQ(graphSettings.fillStyle, SolidFill);
    EXPECT_EQ(graphSettings.fillColor, 15);
    for (uint8_t row : graphSettings.fillPattern) EXPECT_EQ(row, 0xFF);
    EXPECT_EQ(graphSettings.lineStyle, SolidLn);
    EXPECT_EQ(graphSettings.linePattern, 0xFFFFu);
    EXPECT_EQ(graphSettings.lineThickness, NormWidth);
    EXPECT_EQ(graphSettings.font, DefaultFont);
    EXPECT_EQ(graphSettings.textHoriz, LeftText);
    EXPECT_EQ(graphSettings.textVert, TopText);
    EXPECT_EQ(graphSettings.vpX1, 0);
    EXPECT_EQ(graphSettings.vpY1, 0);
    EXPECT_EQ(graphSettings.vpX2, 639);
    EXPECT_EQ(graphSettings.vpY2, 479);
    EXPECT_TRUE(graphSettings.vpClip);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 479);
}

// Moves the virtual clock on by a refresh, so that the next change may go out as a frame.
void NextRefresh() { BkWait(BkNowUs() + kRefreshUs); }

}  // namespace

// Detect goes in through the driver argument and the detected number, or an error code, comes back
// in the same variable. Registration must succeed on each adapter, even "none", because it depends
// on the image and not on the machine.
TEST(GraphInit, EachAdapterAnswersWithItsOwnDriverAndMode) {
    struct Case {
        const char* adapter;
        int driver, mode, result;
        bool graphics;
    };
    // The one registered image serves driver 3 as well as VGA. Drivers 1 and 7 are detected and
    // reported with their mode, but have no image registered, so InitGraph ends in grFileNotFound
    // with graphics off.
    const Case cases[] = {
        {"vga", VGA, VGAHi, grOk, true},
        {"ega", 3, 1, grOk, true},
        {"cga", 1, 4, grFileNotFound, false},
        {"herc", 7, 0, grFileNotFound, false},
        {"none", grNotDetected, 0, grNotDetected, false},
    };
    for (const Case& c : cases) {
        SimResetForTests();
        simOptions.adapter = c.adapter;
        ASSERT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), VGA);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, " ");
        EXPECT_EQ(GraphResult(), c.result) << c.adapter;
        EXPECT_EQ(driver, c.driver) << c.adapter;
        // A negative driver is an error code, as for "none", and the mode that goes with it is
        // left unchecked.
        if (c.driver >= 0) {
            EXPECT_EQ(mode, c.mode) << c.adapter;
        }
        EXPECT_EQ(graphInitialised, c.graphics) << c.adapter;
        // The trace must agree with the flag: one "graphics on" event when graphics start, and
        // none when InitGraph fails.
        EXPECT_EQ(Count(SimTraceText(), "graphics on"), c.graphics ? 1 : 0) << c.adapter;
        EXPECT_EQ(CurrentDisplayMode(), c.graphics ? DisplayMode::Graphics : DisplayMode::Text) << c.adapter;
        CloseGraph();
    }
}

// Here the caller names driver and mode instead of passing Detect. In the table a graphMode of -1
// stands for a refused request, after which graphInitialised must be false.
TEST(GraphInit, AskingForADriverByNumber) {
    struct Case {
        const char* adapter;
        int driver, mode, result, graphMode;
    };
    // Two kinds of refusal are told apart: a driver that fits the adapter with a mode outside its
    // range gives grInvalidMode, while a driver the adapter does not have gives grNotDetected,
    // whatever the mode.
    const Case cases[] = {
        {"vga", VGA, VGAMed, grOk, VGAMed},
        {"vga", VGA, VGALo, grOk, VGALo},
        {"vga", VGA, 3, grInvalidMode, -1},
        {"vga", VGA, -1, grInvalidMode, -1},
        {"vga", 3, 1, grNotDetected, -1},  // no EGA in this machine
        {"ega", VGA, 2, grNotDetected, -1},
        {"vga", 42, 0, grNotDetected, -1},
    };
    for (const Case& c : cases) {
        SimResetForTests();
        simOptions.adapter = c.adapter;
        ASSERT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size), VGA);
        int driver = c.driver, mode = c.mode;
        InitGraph(driver, mode, " ");
        EXPECT_EQ(GraphResult(), c.result) << c.adapter << " " << c.driver << " " << c.mode;
        EXPECT_EQ(graphInitialised, c.graphMode >= 0) << c.adapter << " " << c.driver << " " << c.mode;
        if (c.graphMode >= 0) {
            EXPECT_EQ(GetGraphMode(), c.graphMode);
            // On success the requested driver number must come back unchanged in the in-out
            // argument.
            EXPECT_EQ(driver, c.driver);
        }
        CloseGraph();
    }
}

// Run in a fresh process, where no driver has been registered yet: 0 when all went as it should.
static int InitWithoutRegisteredDriver() {
    // Reports through its return value because it runs in a death test's child process, where a
    // failed EXPECT would not reach the parent's results.
    SimResetForTests();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, " ");
    // The driver variable is overwritten with the error code, so the failure shows both there and
    // in GraphResult. GraphResult is read once, since reading it resets it.
    bool refused = driver == grFileNotFound && GraphResult() == grFileNotFound && !graphInitialised;
    // A refused image registers nothing either; the good one then works.
    std::vector<unsigned char> bad = GoodDriver();
    // One wrong byte at the start is enough to make the image invalid. The InitGraph that follows
    // must report its own grFileNotFound, not the error left by this registration.
    bad[0] = 'X';
    RegisterBGIdriver(bad.data(), bad.size());
    // The failed call left grFileNotFound in driver, so Detect has to be put back before each new
    // attempt.
    driver = Detect;
    InitGraph(driver, mode, " ");
    refused = refused && driver == grFileNotFound && GraphResult() == grFileNotFound;
    RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size);
    driver = Detect;
    InitGraph(driver, mode, " ");
    bool works = driver == VGA && mode == VGAHi && GraphResult() == grOk && graphInitialised;
    return refused && works ? 0 : 1;
}

TEST(GraphInit, WithoutARegisteredDriverGraphicsStayOff) {
    // The threadsafe style runs the test binary again for the child. A plain fork would inherit a
    // driver registered by an earlier test, and the first InitGraph could then succeed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child at once with the helper's result as its status, without running static
    // destructors or atexit handlers.
    EXPECT_EXIT(std::_Exit(InitWithoutRegisteredDriver()), ::testing::ExitedWithCode(0), "");
}

// Each case spoils one thing in an otherwise good image, so a refusal can be traced to a single
// check. The same error must come back as the return value and through GraphResult.
TEST(GraphDriverImage, DamagedImagesAreRefusedWithoutReadingPastTheirEnd) {
    struct Case {
        const char* what;
        std::size_t at;  // the byte to change, or SIZE_MAX for none
        unsigned char value;
        std::size_t keep;  // the bytes that remain of the image (0: all)
    };
    const std::size_t none = SIZE_MAX, size = EgaVgaDriverImage.size;
    // The size field is tested from both sides: a value just above the real length, a value of 4
    // that cannot cover the header, and a high byte of 0x80, which makes the 32-bit value at least
    // 2147483648 and would turn it negative if read as signed.
    const Case cases[] = {
        {"signature", kDriverSignatureAt + 2, 'x', 0},
        {"version", kDriverVersionAt, 2, 0},
        {"version high byte", kDriverVersionAt + 1, 1, 0},
        {"name", kDriverNameAt + 5, 'B', 0},
        {"name padding", kDriverNameAt + 7, 'X', 0},
        {"declared size too large", kDriverSizeAt, static_cast<unsigned char>(size + 1), 0},
        {"declared size below the header", kDriverSizeAt, 4, 0},
        {"declared size far too large", kDriverSizeAt + 3, 0x80, 0},
        {"no modes", kDriverModeCountAt, 0, 0},
        {"more modes than bytes", kDriverModeCountAt, 200, 0},
        {"mode of width 0", kDriverHeaderSize, 0, 0},
        {"truncated by one", none, 0, size - 1},
        {"header only", none, 0, kDriverHeaderSize},
        {"one byte", none, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> image = GoodDriver();
        if (c.at != none) image[c.at] = c.value;
        // The width takes two bytes and the table changes only one. With a width of 640, which is
        // 0x0280, clearing a single byte would leave 512 or 128, still a usable width.
        if (c.what == std::string("mode of width 0")) image[c.at + 1] = 0;
        if (c.keep) image.resize(c.keep);
        // An exact-size heap copy, so that a read past the end can be caught by a checker.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[image.size()]);
        std::memcpy(exact.get(), image.data(), image.size());
        EXPECT_EQ(RegisterBGIdriver(exact.get(), image.size()), grInvalidDriver) << c.what;
        EXPECT_EQ(GraphResult(), grInvalidDriver) << c.what;
        EXPECT_EQ(GraphResult(), grOk) << c.what;  // reading the result resets it
    }
    // A null pointer must be refused even with a plausible size, and a valid pointer must be
    // refused when the size is 0.
    EXPECT_EQ(RegisterBGIdriver(nullptr, 100), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_EQ(RegisterBGIdriver(EgaVgaDriverImage.data, 0), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    // Room to spare after the image is fine.
    std::vector<unsigned char> roomy = GoodDriver();
    // The declared size may be smaller than the buffer passed in. Only a declaration larger than
    // the buffer is an error, as in the cases above.
    roomy.resize(roomy.size() + 50, 0xEE);
    EXPECT_EQ(RegisterBGIdriver(roomy.data(), roomy.size()), VGA);
    EXPECT_EQ(GraphResult(), grOk);
}

TEST(GraphErrors, EveryUsualCodeHasItsOwnText) {
    EXPECT_EQ(GraphErrorMsg(grInvalidFont), "Invalid font file");
    EXPECT_EQ(GraphErrorMsg(grInvalidFontNum), "Invalid font number");
    EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file");
    EXPECT_EQ(GraphErrorMsg(grOk), "No error");
    std::set<std::string> texts;
    for (int code = 0; code >= -14; --code) {
        std::string t = GraphErrorMsg(code);
        EXPECT_FALSE(t.empty()) << code;
        texts.insert(t);
    }
    // Codes 0 down to -14 make 15 codes. The set drops duplicates, so 15 entries prove that no two
    // codes share a text.
    EXPECT_EQ(texts.size(), 15u);
    // An unknown code still gets a message, and the message must contain the number.
    EXPECT_NE(GraphErrorMsg(-99).find("-99"), std::string::npos);
}

using GraphModes = GraphPageTest;

TEST_F(GraphModes, InitGraphAndSetGraphModeGiveTheDefaults) {
    ExpectDefaultSettings();
    EXPECT_EQ(GetGraphMode(), VGAHi);

    // Moves colours, fill, line style and viewport away from their defaults and paints something,
    // so that the checks after SetGraphMode cannot pass merely because nothing had changed.
    const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SetFillPattern(rows, 3);
    SetColor(4);
    SetBkColor(6);
    SetLineStyle(UserBitLn, 195, ThickWidth);
    SetViewPort(10, 10, 20, 20, false);
    Bar(0, 0, 5, 5);
    // Remembers the length of the trace, so that substr(mark) below searches only the events that
    // SetGraphMode adds.
    const size_t mark = SimTraceText().size();
    SetGraphMode(VGAHi);
    EXPECT_EQ(GraphResult(), grOk);
    ExpectDefaultSettings();
    EXPECT_EQ(PaintedPixels(), 0);
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Graphics);
    EXPECT_EQ(Count(SimTraceText().substr(mark), "graphmode 2"), 1);
    EXPECT_EQ(Count(SimTraceText().substr(mark), "bkcolor 0"), 1);

    // And they draw as they should: white, solid, over the whole screen.
    Bar(-10, -10, 700, 700);
    // The bar overshoots the screen on all four sides and is clipped to it. Two opposite corners
    // and a count of 640 * 480 = 307200 pixels show that the viewport is the full screen again.
    EXPECT_EQ(graphPage.pixels[0][0], 15);
    EXPECT_EQ(graphPage.pixels[479][639], 15);
    EXPECT_EQ(PaintedPixels(), kPageWidth * kPageHeight);
}

TEST_F(GraphModes, RestoreCrtModeShowsTextUntilSetGraphMode) {
    PutPixel(3, 3, 4);
    RestoreCrtMode();
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Text);
    EXPECT_TRUE(graphInitialised);  // the window stays open
    EXPECT_EQ(Count(SimTraceText(), "textmode"), 1);
    EXPECT_EQ(Count(SimTraceText(), "graphics off"), 0);

    SetGraphMode(7);  // no such mode: nothing happens
    EXPECT_EQ(GraphResult(), grInvalidMode);
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Text);
    // Neither RestoreCrtMode nor the refused mode may touch the page. Only the successful
    // SetGraphMode further down clears this pixel.
    EXPECT_EQ(graphPage.pixels[3][3], 4);

    SetGraphMode(VGAHi);
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Graphics);
    EXPECT_EQ(graphPage.pixels[3][3], 0);
}

TEST_F(GraphModes, NothingIsDrawnOutsideGraphicsAndCloseGraphTwiceIsHarmless) {
    PutPixel(1, 1, 2);
    CloseGraph();
    CloseGraph();
    EXPECT_EQ(Count(SimTraceText(), "graphics off"), 1);
    EXPECT_FALSE(graphInitialised);
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Text);

    // Copies the page after closing, one byte per pixel, to prove below that none of the refused
    // calls wrote to it.
    std::vector<uint8_t> before(&graphPage.pixels[0][0], &graphPage.pixels[0][0] + kPageWidth * kPageHeight);
    struct Call {
        const char* name;
        void (*run)();
    };
    const Call calls[] = {
        {"PutPixel", [] { PutPixel(5, 5, 3); }},
        {"Line", [] { Line(0, 0, 100, 100); }},
        {"Rectangle", [] { Rectangle(0, 0, 100, 100); }},
        {"Bar", [] { Bar(0, 0, 100, 100); }},
        {"Bar3D", [] { Bar3D(0, 0, 100, 100, 4, true); }},
        {"ClearDevice", [] { ClearDevice(); }},
        {"ClearViewPort", [] { ClearViewPort(); }},
        {"SetColor", [] { SetColor(3); }},
        {"SetBkColor", [] { SetBkColor(3); }},
        {"SetViewPort", [] { SetViewPort(1, 1, 2, 2, true); }},
        {"SetGraphMode", [] { SetGraphMode(2); }},
        {"RestoreCrtMode", [] { RestoreCrtMode(); }},
        {"GetPixel", [] { (void)GetPixel(1, 1); }},
    };
    for (const Call& c : calls) {
        c.run();
        // Reading the result resets it, so each call has to raise grNoInitGraph itself and cannot
        // pass on the error of the call before.
        EXPECT_EQ(GraphResult(), grNoInitGraph) << c.name;
    }
    EXPECT_EQ(std::memcmp(before.data(), graphPage.pixels, before.size()), 0);
    // SetColor(3) was among the refused calls, so the colour must still be the default 15.
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(CurrentDisplayMode(), DisplayMode::Text);
    EXPECT_EQ(Count(SimTraceText(), "graphmode"), 0);
}

TEST_F(GraphModes, BackgroundColourRecolorsIndexZeroAtOnceAndLeavesThePage) {
    PutPixel(10, 10, 4);
    const size_t mark = SimTraceText().size();
    std::vector<uint8_t> before(&graphPage.pixels[0][0], &graphPage.pixels[0][0] + kPageWidth * kPageHeight);
    SetBkColor(6);
    EXPECT_EQ(GetBkColor(), 6);
    // Only entry 0 takes the new colour. Entry 4 keeps its red, and the page is untouched because
    // its pixels hold palette indexes, not colours.
    EXPECT_EQ(graphPage.palette[0], 0xAA5500u);
    EXPECT_EQ(graphPage.palette[4], 0xAA0000u);
    EXPECT_EQ(std::memcmp(before.data(), graphPage.pixels, before.size()), 0);
    // The picture as shown carries the brown background.
    std::vector<uint8_t> shown;
    uint32_t palette[16];
    ComposeFrame(shown, palette, false);
    EXPECT_EQ(palette[shown[0]], 0xAA5500u);
    // The composed frame is laid out row by row, so pixel (10, 10) is at 10 * 640 + 10 = 6410.
    // Looking it up through the composed palette tests the colour that is shown, not just the
    // index.
    EXPECT_EQ(palette[shown[10 * kPageWidth + 10]], 0xAA0000u);

    SetBkColor(6);   // no change, no second event
    SetBkColor(22);  // low four bits: 6 again
    // 22 is 16 + 6, so its low four bits give 6 again. After three calls the trace must still hold
    // a single event.
    EXPECT_EQ(Count(SimTraceText().substr(mark), "bkcolor 6"), 1);
    // Empty fills and clears still paint index 0, which now shows brown.
    SetFillStyle(EmptyFill, 0);
    Bar(10, 10, 10, 10);
    EXPECT_EQ(graphPage.pixels[10][10], 0);
    SetBkColor(0);
    EXPECT_EQ(graphPage.palette[0], 0x000000u);
    EXPECT_EQ(Count(SimTraceText().substr(mark), "bkcolor 0"), 1);
}

TEST_F(GraphModes, OnlyRealChangesAskForANewFrame) {
    PutPixel(5, 5, 7);
    SetFillStyle(SolidFill, 2);
    Bar(100, 100, 200, 200);
    // Settles the painting done above before the baseline is taken, so that it is not counted
    // against the first step.
    PaceFrameBoundary();
    const uint64_t shown = FramesPresented();
    struct Step {
        const char* what;
        void (*run)();
        bool changes;
    };
    // The steps run in order on one page. The unchanged ones repeat what is already there, such as
    // a segment of colour 2 inside the bar of colour 2, while the last three each alter a pixel or
    // the palette.
    const Step steps[] = {
        {"same pixel", [] { PlotScreenPixel(5, 5, 7); }, false},
        {"same PutPixel", [] { PutPixel(5, 5, 7); }, false},
        {"same bar", [] { Bar(100, 100, 200, 200); }, false},
        {"same segment", [] { DrawSolidSegment(100, 150, 200, 150, 2); }, false},
        {"same background", [] { SetBkColor(0); }, false},
        {"new pixel", [] { PlotScreenPixel(5, 5, 8); }, true},
        {"new segment", [] { DrawSolidSegment(100, 150, 200, 150, 3); }, true},
        {"new background", [] { SetBkColor(1); }, true},
    };
    // A running total: the three changing steps bring it to shown + 3. Comparing for equality
    // catches an extra frame as well as a missing one.
    uint64_t expected = shown;
    for (const Step& s : steps) {
        // Without this wait a frame could be held back by the pacing, and a count that stayed the
        // same would not prove that the step changed nothing.
        NextRefresh();
        s.run();
        PresentIfChanged();
        if (s.changes) ++expected;
        EXPECT_EQ(FramesPresented(), expected) << s.what;
    }
}
