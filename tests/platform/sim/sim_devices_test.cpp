// The simulated PC's devices and command line: trace lines, adapters, memory, file faults,
// screenshots and pixels, and the messages for bad options.
#include <unistd.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dosfiles.h"
#include "platform/graph/graph_state.h"
#include "platform/machine/pacing.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"
#include "support/sim_run.h"

namespace fs = std::filesystem;

// The test sets the clock by hand, once even backwards from 1776000 to 1234567, so a line must
// carry the time at its own call. Microseconds become milliseconds with padded decimals: 1234567
// gives 1234.567 and 7 gives 0.007.
TEST(SimTrace, LinesCarryTheVirtualTimeInMillisecondsWithThreeDecimals) {
    SimResetForTests();
    BkEvent("graphics on");
    simNowUs = 1776000;
    BkEvent("graphics off");
    simNowUs = 1234567;
    BkEvent("bkcolor 6");
    simNowUs = 7;
    BkEvent("nosound");
    EXPECT_EQ(SimTraceText(),
              "0.000 graphics on\n1776.000 graphics off\n1234.567 bkcolor 6\n0.007 nosound\n");
}

// The second colour 7 repeats the current one and leaves no line, while the first one after a
// reset does. 140 is traced as given, not cut to 4 bits. Clears and frames are not merged: two
// equal frames still count as 1 and 2.
TEST(SimTrace, ConsoleColourOnlyWhenItChangesAndFramesCounted) {
    SimResetForTests();
    BkConsoleColor(7);
    BkConsoleColor(7);
    BkConsoleColor(12);
    BkConsoleColor(140);
    BkConsoleClear();
    BkConsoleClear();
    std::vector<uint8_t> pixels(640 * 400, 1);
    uint32_t palette[16] = {};
    BkShowFrame(pixels.data(), 640, 400, palette);
    BkShowFrame(pixels.data(), 640, 400, palette);
    EXPECT_EQ(TraceEvents(SimTraceText()),
              (std::vector<std::string>{"textcolor 7", "textcolor 12", "textcolor 140", "clrscr", "clrscr",
                                        "frame 1", "frame 2"}));
}

TEST(SimDevices, AdapterDetection) {
    struct Case {
        const char* adapter;
        bool found;
        int driver, mode;
    } cases[] = {{"vga", true, 9, 2}, {"ega", true, 3, 1}, {"cga", true, 1, 4}, {"herc", true, 7, 0}, {"none", false, 0, 0}};
    for (const auto& c : cases) {
        SimResetForTests();
        simOptions.adapter = c.adapter;
        // Starting from -1, which no case expects, shows that the call itself filled in both
        // values. With no adapter found they are not looked at.
        int driver = -1, mode = -1;
        EXPECT_EQ(BkVideoDetect(driver, mode), c.found) << c.adapter;
        if (c.found) {
            EXPECT_EQ(driver, c.driver) << c.adapter;
            EXPECT_EQ(mode, c.mode) << c.adapter;
        }
    }
}

// Unless --maxavail is given, the largest block is the available memory less 16, and not below 0:
// 1000 gives 984, 10 gives 0. --maxavail alone leaves the available figure at 600000. The last
// case is beyond a signed 32-bit number, so the figures must stay 64 bits wide throughout.
TEST(SimDevices, MemoryFiguresFromTheOptions) {
    struct Case {
        std::vector<std::string> args;
        int64_t avail, largest;
    } cases[] = {
        {{}, 600000, 599984},
        {{"--memavail", "1000"}, 1000, 984},
        {{"--memavail", "10"}, 10, 0},
        {{"--memavail", "5000", "--maxavail", "4000"}, 5000, 4000},
        {{"--maxavail", "7"}, 600000, 7},
        {{"--memavail", "3000000000"}, 3000000000LL, 2999999984LL},
    };
    for (const auto& c : cases) {
        // The options are parsed into the shared simOptions, so each case starts from a reset; the
        // one with only --maxavail expects 600000 again straight after a case that set 5000.
        SimResetForTests();
        std::vector<std::string> rest;
        std::string error;
        ASSERT_TRUE(SimParseOptions(c.args, simOptions, rest, error)) << error;
        int64_t avail = 0, largest = 0;
        BkMemory(avail, largest);
        EXPECT_EQ(avail, c.avail);
        EXPECT_EQ(largest, c.largest);
    }
}

// The simulator's options end at the first argument that is not one, or at "--", which is itself
// dropped. All that follows goes to the program untouched: after /nomouse even --no-mouse is the
// program's.
TEST(SimOptionsParse, WhereTheProgramsArgumentsBegin) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> program;
    } cases[] = {
        {{}, {}},
        {{"--no-mouse", "--", "/nolog"}, {"/nolog"}},
        {{"/nolog", "/nomouse"}, {"/nolog", "/nomouse"}},
        {{"--no-cursor", "/nomouse", "--no-mouse"}, {"/nomouse", "--no-mouse"}},
        {{"--", "--no-mouse"}, {"--no-mouse"}},
    };
    for (const auto& c : cases) {
        SimOptions o;
        std::vector<std::string> rest;
        std::string error;
        ASSERT_TRUE(SimParseOptions(c.args, o, rest, error)) << error;
        EXPECT_EQ(rest, c.program);
    }
    SimOptions o;
    std::vector<std::string> rest;
    std::string error;
    // The fault's name is given in mixed case and expected in capitals, the form in which the
    // parser stores it.
    ASSERT_TRUE(SimParseOptions({"--script", "s.txt", "--trace", "t.txt", "--no-mouse", "--adapter", "ega",
                                 "--max-time", "250", "--no-cursor", "--fault", "write:Kvelin.Log:101"},
                                o, rest, error));
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.tracePath, "t.txt");
    EXPECT_FALSE(o.mouse);
    EXPECT_EQ(o.adapter, "ega");
    EXPECT_EQ(o.maxTimeMs, 250u);
    EXPECT_FALSE(o.cursorInShots);
    ASSERT_EQ(o.faults.size(), 1u);
    EXPECT_EQ(o.faults[0].op, static_cast<int>(FileOp::Write));
    EXPECT_EQ(o.faults[0].name, "KVELIN.LOG");
    EXPECT_EQ(o.faults[0].code, 101);
}

// Values must match in full: adapter names are case sensitive, and 1e6 is refused although it
// starts with a digit. An empty name between the colons counts as a malformed fault, the same as a
// missing part. Code 0 is refused because BkFileFault answers 0 when there is no fault.
TEST(SimOptionsParse, BadOptionsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--mouse"}, "unknown option --mouse"},
        {{"--script"}, "--script needs a value"},
        {{"--memavail", "lots"}, "--memavail needs a number of bytes, not \"lots\""},
        {{"--maxavail", "-1"}, "--maxavail needs a number of bytes, not \"-1\""},
        {{"--adapter", "VGA"}, "--adapter must be vga, ega, cga, herc or none, not \"VGA\""},
        {{"--max-time", "1e6"}, "--max-time needs a number of milliseconds, not \"1e6\""},
        {{"--fault", "open:kvelin.ini"}, "--fault needs OP:NAME:CODE, such as open:kvelin.ini:5, not \"open:kvelin.ini\""},
        {{"--fault", "open::5"}, "--fault needs OP:NAME:CODE, such as open:kvelin.ini:5, not \"open::5\""},
        {{"--fault", "seek:a:5"}, "--fault: unknown operation \"seek\" (open, create, read, write, close, erase or attr)"},
        {{"--fault", "open:a:0"}, "--fault: the DOS error must be a number from 1 to 255, not \"0\""},
        {{"--fault", "open:a:x"}, "--fault: the DOS error must be a number from 1 to 255, not \"x\""},
    };
    for (const auto& c : cases) {
        SimOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(SimParseOptions(c.args, o, rest, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(SimOptionsParse, ABadScriptOrOptionStopsBeforeTheProgramWithCode2) {
    // The pid in the name keeps test processes running at the same time from sharing the script.
    std::string script = ::testing::TempDir() + "sim_bad_script_" + std::to_string(getpid()) + ".txt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("key Enter\n# fine so far\nkey Nowhere\n", f);
        std::fclose(f);
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--script", script}, "kvelin-sim: " + script + ": line 3: unknown key \"Nowhere\"\n"},
        {{"--script", script + ".missing"}, "kvelin-sim: cannot read the script " + script + ".missing\n"},
        {{"--bogus"}, "kvelin-sim: unknown option --bogus\n"},
        {{"--trace", "/nonexistent-dir/t.txt"}, "kvelin-sim: cannot write the trace /nonexistent-dir/t.txt: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SimResetForTests();
        std::vector<std::string> args = {"kvelin-sim"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must not be changed or resized until
        // SimMain has returned.
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        int code = SimMain(static_cast<int>(argv.size()), argv.data());
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        // Only the start is compared, so more text may follow the message on stderr.
        EXPECT_EQ(err.substr(0, c.message.size()), c.message);
    }
    std::remove(script.c_str());
}

// Both the operation and the whole name must match: a fault on open does not touch create, and
// kvelin.in does not match kvelin.ini. Case is ignored whichever side has the capitals. A reset
// empties the table.
TEST(SimFaults, TheTableAnswersByOperationAndNameInAnyCase) {
    SimResetForTests();
    SimAddFault("open", "KVELIN.INI", 5);
    SimAddFault("write", "kvelin.log", 101);
    SimAddFault("nonsense", "x", 3);  // an unknown operation adds nothing
    EXPECT_EQ(BkFileFault(FileOp::Open, "kvelin.ini"), 5);
    EXPECT_EQ(BkFileFault(FileOp::Open, "Kvelin.Ini"), 5);
    EXPECT_EQ(BkFileFault(FileOp::Create, "kvelin.ini"), 0);
    EXPECT_EQ(BkFileFault(FileOp::Open, "kvelin.in"), 0);
    EXPECT_EQ(BkFileFault(FileOp::Write, "KVELIN.LOG"), 101);
    SimResetForTests();
    EXPECT_EQ(BkFileFault(FileOp::Open, "kvelin.ini"), 0);
}

TEST(SimFaults, AFaultMakesTheFileOperationFailAndChangesNothing) {
    std::string dir = ::testing::TempDir() + "sim_fault_case_" + std::to_string(getpid());
    fs::create_directories(dir);
    fs::path old = fs::current_path();
    // The file is opened by its bare name, as the program would, so the test moves into a folder
    // of its own.
    fs::current_path(dir);
    {
        FILE* f = std::fopen("kvelin.ini", "wb");
        // These are 6 bytes, the size checked after the refused rewrite; binary mode keeps the
        // line ends as written.
        std::fputs("1\r\n0\r\n", f);
        std::fclose(f);
    }
    SimResetForTests();
    // The two codes differ, so each result shows which entry answered: 5 for Reset, 4 for Rewrite.
    SimAddFault("open", "KVELIN.INI", 5);
    SimAddFault("create", "kvelin.ini", 4);
    TextFile t;
    Assign(t, "kvelin.ini");
    EXPECT_EQ(Reset(t), 5);
    // A rewrite that went ahead would cut the file to nothing, so the fault has to be asked about
    // before the file is touched.
    EXPECT_EQ(Rewrite(t), 4);
    EXPECT_EQ(fs::file_size("kvelin.ini"), 6u) << "a refused rewrite leaves the file as it was";
    SimResetForTests();
    // The same variable is used without another Assign, so a refused operation must leave it
    // assigned and usable.
    EXPECT_EQ(Reset(t), 0);
    EXPECT_EQ(Close(t), 0);
    // Back out of the folder first: it is about to be removed, and later tests need a working
    // directory that exists.
    fs::current_path(old);
    fs::remove_all(dir);
}

namespace {

// The rows hold the bytes as the file stores its pixels, with no conversion asked of libpng. The
// other fields count only when ok is true.
struct Png {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    std::vector<std::vector<uint8_t>> rows;
};

// Returns with ok false when the file cannot be opened or libpng finds an error in it; the caller
// has to check that before reading pixels.
Png ReadPng(const std::string& path) {
    Png p;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a fatal error by jumping back here, from any of
    // the calls below, and the reader and the file are released in this one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        p.ok = false;
        return p;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    p.width = png_get_image_width(png, info);
    p.height = png_get_image_height(png, info);
    p.depth = png_get_bit_depth(png, info);
    p.colorType = png_get_color_type(png, info);
    // The row size is known only once the header is read: 640 RGB pixels of 8 bits take 1920
    // bytes.
    p.rows.assign(p.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto& r : p.rows) png_read_row(png, r.data(), nullptr);
    // Reading on to the end makes a file cut off after its last row fail as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    p.ok = true;
    return p;
}

// Holds only for 8-bit RGB rows, three bytes to a pixel: x 639 starts at byte 1917. The result has
// red in the high byte, so that it compares directly with kEgaColours.
uint32_t RgbAt(const Png& p, int x, int y) {
    const uint8_t* px = &p.rows[y][x * 3];
    return (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
}

}  // namespace

TEST(SimScreenshots, GraphicsAndTextPicturesAsRgbPngs) {
    std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
    SimResetForTests();
    SetDisplayMode(DisplayMode::Graphics);
    // Giving index i colour i lets a pixel's number serve as the index of the colour expected in
    // the PNG.
    for (int i = 0; i < 16; ++i) graphPage.palette[i] = kEgaColours[i];
    // The page is indexed by row first, while the script's pixel command takes x first: this one
    // is read back by "pixel 639 479". Being the last pixel of the last row, it also shows that
    // the picture is written to its very end.
    graphPage.pixels[479][639] = 14;
    graphPage.pixels[10][20] = 4;
    std::string error;
    ASSERT_TRUE(SimLoadScript("screenshot " + dir + "g.png\npixel 20 10\npixel 639 479\nwait 1000", error)) << error;
    // The script's commands must have been carried out by the time this wait returns, as their
    // files and trace lines are read right after it.
    BkWaitForUser(kRefreshUs, UINT64_MAX);
    Png g = ReadPng(dir + "g.png");
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.width, 640u);
    EXPECT_EQ(g.height, 480u);
    EXPECT_EQ(g.depth, 8);
    EXPECT_EQ(g.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(RgbAt(g, 639, 479), kEgaColours[14]);
    EXPECT_EQ(RgbAt(g, 20, 10), kEgaColours[4]);
    EXPECT_EQ(TraceEvents(SimTraceText(), "pixel"),
              (std::vector<std::string>{"pixel 20 10 4", "pixel 639 479 14"}));
    // The picture is complete under its final name, with no partial file left beside it.
    EXPECT_FALSE(fs::exists(dir + "g.png.part"));

    SetDisplayMode(DisplayMode::Text);
    ASSERT_TRUE(SimLoadScript("screenshot " + dir + "t.png\npixel 0 479\nwait 1000", error)) << error;
    // The time to wait until is absolute and the clock has moved on since the first half, so it is
    // counted from now.
    BkWaitForUser(BkNowUs() + kRefreshUs, UINT64_MAX);
    Png t = ReadPng(dir + "t.png");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, 640u);
    EXPECT_EQ(t.height, 400u);
    // The text picture has 400 rows, so row 479 is outside it and gives -1. There was no reset in
    // between, so the trace still holds the graphics pixels and only the last line is of interest.
    EXPECT_EQ(TraceEvents(SimTraceText(), "pixel").back(), "pixel 0 479 -1") << "below the text picture";
    fs::remove(dir + "g.png");
    fs::remove(dir + "t.png");
}

TEST(SimScreenshots, AnUnwritablePathIsReportedAndLeavesNothing) {
    SimResetForTests();
    std::string error;
    EXPECT_FALSE(SimWriteScreenshot("/nonexistent-dir/shot.png", error));
    // The message is searched for, not compared whole, so a reason may stand after the path.
    EXPECT_NE(error.find("cannot write /nonexistent-dir/shot.png"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists("/nonexistent-dir/shot.png.part"));
}
