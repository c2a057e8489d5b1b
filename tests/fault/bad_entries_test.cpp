// Files of every kind that are read-only, missing, or a directory, and a directory that cannot
// be written: each gives its message or a clean run-time error, and nothing is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace {

enum class Entry { ReadOnly, Directory, Missing };

struct EntryCase {
    const char* name;          // the entry in the program's directory
    Entry entry;
    std::string bytes;         // what a read-only file holds
    std::string script;
    int exitCode;
    std::string message;       // console (exit 1 or 2), stderr (run-time error) or "" for none
    std::string openStep;      // the log's last step
};

const std::string kGoodIni = "1\r\n0\r\n";
const std::string kFullQuit = "key End\nkey Enter\nwait 300\nkey Enter\n";
const std::string kHelpAndQuit = "key n\nkey q\n" + kQuit;

}  // namespace

TEST(BadEntries, ReadOnlyDirectoryOrMissingGivesItsMessageAndKeepsTheFile) {
    const std::vector<EntryCase> cases = {
        // Read-only files: read as usual; the settings are made writable for their save.
        {"kvelin.ini", Entry::ReadOnly, "0\r\n1\r\n", kNewGame + kQuit, 0, "", "Konec programu ..."},
        {"record.dat", Entry::ReadOnly, "123,\r\n", kQuit, 0, "", "Konec programu ..."},
        {"record.dat", Entry::ReadOnly, "123,\r\n", "key CtrlR\n" + kQuit, 5, "Runtime error 5",
         "Cteni polozek z INI souboru"},
        {"HELP.TXT", Entry::ReadOnly, "Radek\r\n", kHelpAndQuit, 0, "", "Konec programu ..."},
        {"HELP.TXT", Entry::ReadOnly, "", kHelpAndQuit, 5, "Runtime error 5", "Naprava souboru Napovedy"},
        {"credits.tex", Entry::ReadOnly, "Titulek\r\n", kFullQuit, 0, "", "Konec programu ..."},
        {"temp.tmp", Entry::ReadOnly, " ", kQuit, 2, "Nelze provadet R/W oprace na disku !!!",
         "Kontrola I/O operaci na disku"},
        {"zaznam.spk", Entry::ReadOnly, "old\r\n", kNewGame + kQuit, 5, "Runtime error 5",
         "Zahajeni protokolovani hry"},
        // A directory where a file should be.
        {"kvelin.log", Entry::Directory, "", kQuit, 5, "Runtime error 5", ""},
        {"kvelin.ini", Entry::Directory, "", kQuit, 2, "Nelze vytvorit aktualizovat soubor KVELIN.INI",
         "Probiha kontrola konfiguracniho souboru"},
        // A directory is there, so it is not made afresh: its open is reported.
        {"record.dat", Entry::Directory, "", kQuit, 5, "Runtime error 5", "Zjistuje se pritomnost souboru s rekordy"},
        {"HELP.TXT", Entry::Directory, "", "key n\nkey Space\n" + kQuit, 0, "", "Konec programu ..."},
        {"credits.tex", Entry::Directory, "", "key End\nkey Enter\n", 0, "", "Konec programu ..."},
        {"temp.tmp", Entry::Directory, "", kQuit, 2, "Nelze provadet R/W oprace na disku !!!",
         "Kontrola I/O operaci na disku"},
        {"zaznam.spk", Entry::Directory, "", kNewGame + kQuit, 5, "Runtime error 5", "Zahajeni protokolovani hry"},
        {"prac.tmp", Entry::Directory, "", kHelpAndQuit, 5, "Runtime error 5", "Vypis pozice v Napovede"},
        // Missing files that the program only reads.
        {"HELP.TXT", Entry::Missing, "", "key n\nkey Space\n" + kQuit, 0, "", "Konec programu ..."},
        {"credits.tex", Entry::Missing, "", "key End\nkey Enter\n", 0, "", "Konec programu ..."},
    };
    for (const EntryCase& k : cases) {
        SCOPED_TRACE(std::string(k.name) + (k.entry == Entry::ReadOnly ? " read-only" : k.entry == Entry::Directory ? " as a directory" : " missing") + " / " + k.script);
        SimCase c;
        if (std::string(k.name) != "kvelin.ini") c.Put("kvelin.ini", kGoodIni);
        if (std::string(k.name) != "HELP.TXT") c.Put("HELP.TXT", "Radek\r\n");
        if (std::string(k.name) != "credits.tex") c.Put("credits.tex", "Titulek\r\n");
        if (k.entry == Entry::ReadOnly) {
            c.Put(k.name, k.bytes);
            ASSERT_EQ(chmod(c.Path(k.name).c_str(), 0444), 0);
        } else if (k.entry == Entry::Directory) {
            ASSERT_TRUE(std::filesystem::create_directory(c.Path(k.name)));
        } else {
            c.Remove(k.name);
        }
        const std::string iniBefore = c.Get("kvelin.ini");
        SimResult r = c.Run(k.script);
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err << U8(r.out);
        if (!k.message.empty()) {
            const std::string shown = k.exitCode <= 2 ? U8(r.out) : r.err;
            EXPECT_NE(shown.find(k.message), std::string::npos) << shown;
        }
        if (!k.openStep.empty()) {
            const std::string log = c.Get("kvelin.log");
            EXPECT_EQ(LogFault(log), "");
            EXPECT_EQ(OpenStep(log), k.openStep);
        }
        if (k.entry == Entry::ReadOnly && std::string(k.name) != "kvelin.ini" && std::string(k.name) != "temp.tmp") {
            EXPECT_EQ(c.Get(k.name), k.bytes) << "a read-only file is never changed";
        }
        const std::string ini = c.Get("kvelin.ini");
        if (std::string(k.name) != "kvelin.ini") {
            EXPECT_TRUE(ini == iniBefore || TwoValidLines(ini)) << ini;
        }
        if (k.exitCode == 0) {
            EXPECT_TRUE(TwoValidLines(ini)) << ini;
            EXPECT_TRUE(Leftovers(c).empty());
        }
        chmod(c.Path(k.name).c_str(), 0644);
        rmdir(c.Path(k.name).c_str());
    }
}

// Every file the program creates in a directory that takes no new entries: the first one,
// the run log, ends the run at once; without the log, the disk test reports it.
TEST(BadEntries, AnUnwritableDirectoryEndsWithTheDiskTestOrARunTimeError) {
    std::vector<std::string> faults;
    for (const char* name : {"kvelin.log", "kvelin.ini", "record.dat", "temp.tmp", "prac.tmp", "zaznam.spk"}) {
        faults.push_back("--fault");
        faults.push_back(std::string("create:") + name + ":5");
    }
    {
        SimCase c;
        SimResult r = c.Run(kQuit, faults);
        EXPECT_EQ(r.exitCode, 5) << r.err;
        EXPECT_NE(r.err.find("Runtime error 5"), std::string::npos) << r.err;
        EXPECT_FALSE(c.Exists("kvelin.log"));
    }
    {
        SimCase c;
        SimResult r = c.Run(kQuit, faults, {"/nolog"});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(U8(r.out).find("Nelze provadet R/W oprace na disku !!!"), std::string::npos) << U8(r.out);
        EXPECT_FALSE(c.Exists("temp.tmp"));
    }
}
