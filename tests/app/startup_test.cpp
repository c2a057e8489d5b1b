// Start-up end to end: switches, directory check, run log, memory, mouse, graphics and disk checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/frame_expect.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

// An empty part counts as found, because find returns 0 for it.
bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

// The script is the single key K at the main menu, so the run is little more than start-up and a
// normal quit. The console is compared whole, so an extra or missing line anywhere in it fails the
// test.
TEST(Startup, NormalRunWritesConsoleAndLogAndEndsWithFarewell) {
    SimCase c;
    SimResult r = c.Run(kQuickQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(U8(r.out), StartupConsole() + kFarewell);
    EXPECT_EQ(TraceEvents(r.trace, "textcolor"),
              (std::vector<std::string>{"textcolor 9", "textcolor 140", "textcolor 7"}));

    std::string log = c.Get("kvelin.log");
    std::vector<std::string> steps = LogSteps(log);
    // Every byte of every line: header, marks, numbers from 0 without gaps, OK! placement,
    // and the last line open with its five blanks.
    EXPECT_EQ(log, LogOf(steps));
    // Guards the range below: with fewer steps than kStartSteps, begin() + size would point past
    // the end of the vector. The steps after this prefix are covered only by the byte comparison
    // above.
    ASSERT_GE(steps.size(), kStartSteps.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + kStartSteps.size()), kStartSteps);
    EXPECT_TRUE(EndsWith(log, "   Konec programu ...     "));
    // The disk test makes this scratch file during start-up, and a normal run has to take it away
    // again.
    EXPECT_FALSE(c.Exists("temp.tmp"));
}

TEST(Startup, LogIsReplacedAtEveryStart) {
    SimCase c;
    // The first run gets its own memory figure, 500000 in place of 600000, so that its lines can
    // be told from the second run's. With equal figures a leftover line would look like a new one.
    ASSERT_EQ(c.Run(kQuickQuit, {"--memavail", "500000"}).exitCode, 0);
    ASSERT_EQ(c.Run(kQuickQuit).exitCode, 0);
    std::string log = c.Get("kvelin.log");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The next search begins at 1 to pass over that header.
    EXPECT_EQ(log.rfind(kLogHeader, 0), 0u);
    EXPECT_EQ(log.find(kLogHeader, 1), std::string::npos) << "a second header";
    EXPECT_FALSE(Has(log, "500000")) << "the first run's lines are still there";
    EXPECT_EQ(log, LogOf(LogSteps(log)));
}

TEST(Startup, LogLinesCarryBothMemoryFiguresAsTheyStand) {
    SimCase c;
    // The block figure 7 is far from the usual 16 bytes below the total, which would be 123440
    // here. A log that derived the block size from the total, or swapped the two figures, would
    // not match.
    SimResult r = c.Run(kQuickQuit, {"--memavail", "123456", "--maxavail", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(U8(r.out), StartupConsole("Detekuji mys... Nalezena!\r\n", 123456) + kFarewell);
    std::string log = c.Get("kvelin.log");
    EXPECT_EQ(log, LogOf(LogSteps(log), 123456, 7));
}

TEST(Startup, OutsideTheProgramDirectory) {
    SimCase c;
    c.Remove("kvelin.exe");
    // An old log is put there first so that its removal can be seen; without it, a run that merely
    // made no log would pass too.
    c.Put("kvelin.log", "old log\r\n");
    SimResult r = c.Run(kQuickQuit);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(U8(r.out), "\r\n!!! Spustte program z adresare, kde se nachazi KVELIN.EXE !!!\r\n\r\n");
    EXPECT_EQ(TraceEvents(r.trace, "textcolor"), (std::vector<std::string>{"textcolor 4", "textcolor 7"}));
    EXPECT_FALSE(c.Exists("kvelin.log")) << "the old log is erased and no new one is made";

    // With "/nolog" there is no directory check at all.
    SimResult n = c.Run(kQuickQuit, {}, {"/nolog"});
    // The case is the same one and kvelin.exe is still gone, so a normal exit shows that the check
    // was skipped and not that it succeeded.
    EXPECT_EQ(n.exitCode, 0) << n.err;
    EXPECT_EQ(U8(n.out), StartupConsole() + kFarewell);
    EXPECT_FALSE(c.Exists("kvelin.log"));
}

TEST(Startup, ProgramFileFoundUnderEitherNameInAnyCase) {
    for (const char* name : {"kvelin.exe", "KVELIN.EXE", "Kvelin.Exe", "kvelin", "KVELIN"}) {
        SimCase c;
        c.Remove("kvelin.exe");
        // The file is empty: its name alone has to satisfy the directory check.
        c.Put(name, "");
        SimResult r = c.Run(kQuickQuit);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.out;
        EXPECT_TRUE(c.Exists("kvelin.log")) << name;
    }
}

TEST(Startup, SwitchesCountAsFirstOrSecondArgumentExactly) {
    struct Case {
        std::vector<std::string> args;
        bool log;
        bool mouse;
    };
    // A switch counts in the first two places and in its exact lower-case spelling. So x, /nolog
    // turns the log off, while x, y, /nolog and /NOLOG leave it on.
    const Case cases[] = {
        {{}, true, true},
        {{"/nolog"}, false, true},
        {{"x", "/nolog"}, false, true},
        {{"x", "y", "/nolog"}, true, true},
        {{"/NOLOG"}, true, true},
        {{"/nomouse"}, true, false},
        {{"x", "/nomouse"}, true, false},
        {{"x", "y", "/nomouse"}, true, true},
        {{"/NoMouse"}, true, true},
        {{"/nolog", "/nomouse"}, false, false},
        {{"/nomouse", "/nolog"}, false, false},
        {{"/nolog", "/nolog"}, false, true},
        // The window's --help and --version are no switches of the program itself.
        {{"/nolog", "/nomouse", "--help"}, false, false},
        {{"/nomouse", "/nolog", "--version"}, false, false},
        {{"--help", "/nolog"}, false, true},
    };
    for (const Case& k : cases) {
        std::string label;
        for (auto& a : k.args) label += a + " ";
        SimCase c;
        // With /nolog the log must be absent at the end although this one was there at the start,
        // so the switch stops a new log but still has the old one erased.
        c.Put("kvelin.log", "old");
        SimResult r = c.Run(kQuickQuit, {}, k.args);
        ASSERT_EQ(r.exitCode, 0) << label << r.err;
        EXPECT_EQ(U8(r.out), StartupConsole(k.mouse ? "Detekuji mys... Nalezena!\r\n" : "") + kFarewell)
            << label;
        // The mouse is enabled (its cursor shown) only without "/nomouse".
        EXPECT_EQ(Count(TraceEvents(r.trace, "cursor visible"), "cursor visible 1") > 0, k.mouse) << label;
        ASSERT_EQ(c.Exists("kvelin.log"), k.log) << label;
        if (k.log) {
            std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
            // Exact counts also catch a step logged twice. With /nomouse both mouse steps are
            // missing from the log, not just their console line.
            EXPECT_EQ(Count(steps, "Detekce mysi"), k.mouse ? 1 : 0) << label;
            EXPECT_EQ(Count(steps, "Aktivace myse"), k.mouse ? 1 : 0) << label;
        }
    }
}

TEST(Startup, PausesBeforeGraphicsWithAndWithoutMouseDetection) {
    SimCase c;
    // 777 ms after the memory lines, then 666 + 333 around the mouse detection.
    EXPECT_DOUBLE_EQ(TimeOf(c.Run(kQuickQuit).trace, "graphics on"), 1776.0);
    // Without detection both pauses around it go as well, so only the 777 ms remain. If graphics
    // never came on, TimeOf would give -1 and fail here.
    EXPECT_DOUBLE_EQ(TimeOf(c.Run(kQuickQuit, {}, {"/nomouse"}).trace, "graphics on"), 777.0);
}

TEST(Startup, NoMouseDriver) {
    SimCase c;
    SimResult r = c.Run(kQuickQuit, {"--no-mouse"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(U8(r.out), StartupConsole("Detekuji mys... Nenalezena!\r\n") + kFarewell);
    EXPECT_EQ(Count(TraceEvents(r.trace, "cursor visible"), "cursor visible 1"), 0);
    // A missing driver is not the same as /nomouse: the activation step is still logged once,
    // though no cursor is ever shown.
    EXPECT_EQ(Count(LogSteps(c.Get("kvelin.log")), "Aktivace myse"), 1);
}

// The limit is inclusive: 100000 bytes are enough, while 99999 stop the run with 100000 - 99999 =
// 1 byte reported missing.
TEST(Startup, MemoryBoundary) {
    {
        SimCase c;
        SimResult r = c.Run(kQuickQuit, {"--memavail", "100000"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(U8(r.out), StartupConsole("Detekuji mys... Nalezena!\r\n", 100000) + kFarewell);
    }
    for (bool nolog : {false, true}) {
        SimCase c;
        SimResult r = c.Run(kQuickQuit, {"--memavail", "99999"}, nolog ? std::vector<std::string>{"/nolog"}
                                                                       : std::vector<std::string>{});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(U8(r.out), "\r\n\r\nKvelinada v1.12\r\n\r\nInicializuji ...\r\n99999B volne pameti\r\n"
                             "Nedostatek pameti pro program (1B chybi) !!!\r\n");
        EXPECT_TRUE(TraceEvents(r.trace, "graphics on").empty());
        if (nolog) {
            EXPECT_FALSE(c.Exists("kvelin.log"));
        } else {
            // The block figure is 99999 - 16 = 99983. The memory check is the last step and stays
            // open, and no mouse step follows because the run ends before detection.
            EXPECT_EQ(c.Get("kvelin.log"),
                      LogOf({"Inicializace fontu", "Probiha registrace fontu", "Nastaveni grafiky a mysi",
                             "Kontrola volne pameti"},
                            99999, 99983));
        }
    }
}

TEST(Startup, AdapterOtherThanVgaEndsWithCodeOne) {
    for (const char* adapter : {"ega", "cga", "herc", "none"}) {
        SimCase c;
        SimResult r = c.Run(kQuickQuit, {"--adapter", adapter});
        EXPECT_EQ(r.exitCode, 1) << adapter;
        EXPECT_EQ(U8(r.out), StartupConsole() + "Nelze aktivovat graficky mod VGA !\r\n") << adapter;
        // Whatever mode the adapter was left in, graphics are off when the line is written.
        std::vector<std::string> g = TraceEvents(r.trace, "graphics");
        EXPECT_TRUE(g.empty() || g.back() == "graphics off") << adapter;
        std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
        // Calling back() on an empty vector is undefined, so the test stops here if no step was
        // logged.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), "Aktivace grafiky") << adapter;
        EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), "Aktivace grafiky     ")) << adapter;
    }
}

TEST(Startup, DiskTestFailsOnAnyFaultOfTheScratchFile) {
    // Each entry is operation:file:code, one for every stage of the disk test. The codes differ,
    // yet all must end in the same message and exit code 2, not in a run-time error that exits
    // with the code itself.
    for (const char* fault : {"create:temp.tmp:5", "write:temp.tmp:101", "close:temp.tmp:101",
                              "open:temp.tmp:5", "read:temp.tmp:100", "erase:TEMP.TMP:5"}) {
        SimCase c;
        SimResult r = c.Run(kQuickQuit, {"--fault", fault});
        EXPECT_EQ(r.exitCode, 2) << fault << r.err;
        EXPECT_EQ(U8(r.out), StartupConsole() + "Nelze provadet R/W oprace na disku !!!\r\n") << fault;
        std::vector<std::string> g = TraceEvents(r.trace, "graphics");
        // The disk test runs after the switch to graphics, so the screen must go back to text
        // exactly once for the message to be seen.
        EXPECT_EQ(g, (std::vector<std::string>{"graphics on", "graphics off"})) << fault;
        EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), "Kontrola I/O operaci na disku     ")) << fault;
    }
}

TEST(Startup, WritableScratchFileIsReplacedAndErased) {
    SimCase c;
    // The name is already taken when the disk test starts, so the test has to overwrite the file,
    // and then erase it although an earlier run left it.
    c.Put("temp.tmp", "left over from before\r\n");
    SimResult r = c.Run(kQuickQuit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(c.Exists("temp.tmp"));
}
