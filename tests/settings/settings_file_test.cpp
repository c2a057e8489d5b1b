// The settings file end to end: every load and save path, its log lines, and its three fatal reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/support/frame_expect.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

// The steps of the first load, at the head of the first pass.
std::vector<std::string> FirstLoad(const std::string& log) {
    return Between(LogSteps(log), "Cteni konfigurace", "Zobrazeni loga");
}

bool OwnerWritable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

}  // namespace

TEST(SettingsFile, MissingFileIsCreatedWithBothOff) {
    SimCase c;
    // The script ends while the main menu waits, so the file is as the load left it.
    SimResult r = c.Run("");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
    EXPECT_EQ(FirstLoad(c.Get("kvelin.log")), kSettingsWrite);
}

// A valid file is only read; what the quit saves shows what the load put in memory.
TEST(SettingsFile, ValidFileIsLoadedAndSavedBack) {
    struct Case {
        const char* file;
        const char* saved;
    };
    const Case cases[] = {
        {"0\r\n0\r\n", "0\r\n0\r\n"},
        {"1\r\n0\r\n", "1\r\n0\r\n"},
        {"0\r\n1\r\n", "0\r\n1\r\n"},
        {"1\r\n1\r\n", "1\r\n1\r\n"},
        {"1\r\n1", "1\r\n1\r\n"},                          // no line end after the last line
        {"1\r\n0\r\nextra\r\nlines\r\n", "1\r\n0\r\n"},  // lines after the second are dropped
    };
    for (const Case& k : cases) {
        SimCase c;
        c.Put("kvelin.ini", k.file);
        SimResult loaded = c.Run("");
        EXPECT_EQ(c.Get("kvelin.ini"), k.file) << "a load rewrote " << k.file;
        EXPECT_EQ(FirstLoad(c.Get("kvelin.log")), kSettingsLoad) << k.file;
        SimResult r = c.Run(kQuickQuit);
        ASSERT_EQ(r.exitCode, 0) << k.file << r.err;
        EXPECT_EQ(c.Get("kvelin.ini"), k.saved) << k.file;
        (void)loaded;
    }
}

TEST(SettingsFile, ReadOnlyFileIsReadAndMadeWritableByTheNextSave) {
    SimCase c;
    c.Put("kvelin.ini", "1\r\n1\r\n");
    ASSERT_EQ(::chmod(c.Path("kvelin.ini").c_str(), 0444), 0);
    SimResult r = c.Run("");
    EXPECT_EQ(r.exitCode, 125) << r.err;
    EXPECT_EQ(FirstLoad(c.Get("kvelin.log")), kSettingsLoad);
    EXPECT_FALSE(OwnerWritable(c.Path("kvelin.ini"))) << "a load changed the attributes";

    r = c.Run(kQuickQuit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n");
    EXPECT_TRUE(OwnerWritable(c.Path("kvelin.ini")));
    EXPECT_EQ(Between(LogSteps(c.Get("kvelin.log")), "Vypnuti grafiky", ""),
              Concat(kSettingsWrite, {"Konec programu ..."}));
}

TEST(SettingsFile, FatalReports) {
    struct Case {
        const char* existing;  // nullptr: no file
        const char* fault;
        const char* script;
        const char* message;
        const char* openStep;  // the log's last, open step
    };
    const Case cases[] = {
        {nullptr, "create:kvelin.ini:5", "", "Nelze vytvorit aktualizovat soubor KVELIN.INI",
         "Probiha kontrola konfiguracniho souboru"},
        {nullptr, "write:kvelin.ini:101", "", "Nelze zapisovat do souboru KVELIN.INI",
         "Probiha zapis do INI souboru (Zvuky)"},
        {nullptr, "open:kvelin.ini:5", "", "Nelze precist soubor KVELIN.INI",
         "Probiha zapis do INI souboru (Hudba)"},
        // The quit paths have left graphics already; the report's own CloseGraph is harmless.
        {"1\r\n0\r\n", "write:KVELIN.INI:101", "key k\n", "Nelze zapisovat do souboru KVELIN.INI",
         "Probiha zapis do INI souboru (Zvuky)"},
    };
    for (const Case& k : cases) {
        for (bool nolog : {false, true}) {
            SimCase c;
            if (k.existing) c.Put("kvelin.ini", k.existing);
            SimResult r = c.Run(k.script, {"--fault", k.fault},
                                nolog ? std::vector<std::string>{"/nolog"} : std::vector<std::string>{});
            EXPECT_EQ(r.exitCode, 2) << k.fault << r.err;
            EXPECT_EQ(U8(r.out), StartupConsole() + "\r\n" + k.message + "\r\n") << k.fault;
            std::vector<std::string> g = TraceEvents(r.trace, "graphics");
            ASSERT_FALSE(g.empty());
            EXPECT_EQ(g.back(), "graphics off") << k.fault;
            EXPECT_EQ(Count(g, "graphics off"), 1) << k.fault;
            if (nolog) {
                EXPECT_FALSE(c.Exists("kvelin.log"));
            } else {
                EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), std::string(k.openStep) + "     ")) << k.fault;
            }
        }
    }
}

TEST(SettingsFile, FailedAttributeChangeIsNoError) {
    SimCase c;
    SimResult r = c.Run(kQuickQuit, {"--fault", "attr:KVELIN.INI:5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
}

TEST(SettingsFile, UntestedReadFaultEndsWithRunTimeError) {
    SimCase c;
    c.Put("kvelin.ini", "1\r\n1\r\n");
    SimResult r = c.Run(kQuickQuit, {"--fault", "read:kvelin.ini:100"});
    EXPECT_EQ(r.exitCode, 100) << r.err;
    EXPECT_NE(r.err.find("100"), std::string::npos) << r.err;
    EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), "Kontrola polozek v INI souboru     "));
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n");
}
