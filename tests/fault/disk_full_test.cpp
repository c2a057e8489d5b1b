// A full disk while the program writes each of its files: the report, the exit code, a whole run
// log, and files left so that the next run starts cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace {

struct DiskFullCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // put before the run
    std::string script;
    std::string fault;      // OP:NAME:CODE
    int exitCode;
    std::string message;    // on the console (fatal reports) or stderr (run-time errors)
    std::string openStep;   // the log's last step; "" when the log itself cannot be written
    std::string file;       // the file the fault hits, as the program names it
    std::string fileAfter;  // what it holds afterwards; "<none>" when it must be gone
};

const std::string kGoodIni = "1\r\n0\r\n";

}  // namespace

TEST(DiskFull, EveryWrittenFileEndsCleanlyAndLosesNothing) {
    const std::vector<DiskFullCase> cases = {
        {"run log", {}, kQuit, "write:kvelin.log:101", 101, "Runtime error 101", "", "kvelin.log", "<none>"},
        // The old settings stay whole when their rewrite cannot be finished.
        {"settings, saved after the menu", {{"kvelin.ini", kGoodIni}}, kNewGame + kQuit, "write:kvelin.ini:101", 2,
         "Nelze zapisovat do souboru KVELIN.INI", "Probiha zapis do INI souboru (Zvuky)", "kvelin.ini", kGoodIni},
        // A settings file that could not be made at all is not left empty for the next run.
        {"settings, made at the first start", {}, kQuit, "write:kvelin.ini:101", 2,
         "Nelze zapisovat do souboru KVELIN.INI", "Probiha zapis do INI souboru (Zvuky)", "kvelin.ini", "<none>"},
        // An empty high-score file would be malformed at every later start.
        {"high score, made when missing", {{"kvelin.ini", kGoodIni}}, kQuit, "write:record.dat:101", 101,
         "Runtime error 101", "Nebyl nalezen, vytvari se", "record.dat", "<none>"},
        {"high score, reset with Ctrl+R", {{"kvelin.ini", kGoodIni}, {"record.dat", "4711,\r\n"}},
         "key CtrlR\n" + kQuit, "write:record.dat:101", 101, "Runtime error 101", "Cteni polozek z INI souboru",
         "record.dat", "4711,\r\n"},
        {"game record", {{"kvelin.ini", kGoodIni}, {"zaznam.spk", "older pass\r\n"}}, kNewGame + kQuit,
         "write:zaznam.spk:101", 101, "Runtime error 101", "Zapis poctu hracu do Zaznamu", "zaznam.spk",
         "older pass\r\n"},
        {"disk test's scratch file", {{"kvelin.ini", kGoodIni}}, kQuit, "write:temp.tmp:101", 2,
         "Nelze provadet R/W oprace na disku !!!", "Kontrola I/O operaci na disku", "kvelin.ini", kGoodIni},
        {"help position's scratch file", {{"kvelin.ini", kGoodIni}, {"HELP.TXT", "Radek\r\n"}}, "key n\n" + kQuit,
         "write:prac.tmp:101", 101, "Runtime error 101", "Vypis pozice v Napovede", "prac.tmp", "<none>"},
        // The empty help file stays empty, so the next opening repairs it again.
        {"default help text", {{"kvelin.ini", kGoodIni}, {"HELP.TXT", ""}}, "key n\n" + kQuit,
         "write:HELP.TXT:101", 101, "Runtime error 101", "Naprava souboru Napovedy", "HELP.TXT", ""},
    };
    for (const DiskFullCase& k : cases) {
        SCOPED_TRACE(k.what);
        SimCase c;
        for (const auto& [name, bytes] : k.files) c.Put(name, bytes);
        SimResult r = c.Run(k.script, {"--fault", k.fault});
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err;
        const std::string shown = k.exitCode == 2 ? U8(r.out) : r.err;
        EXPECT_NE(shown.find(k.message), std::string::npos) << shown;
        if (k.openStep.empty()) {
            EXPECT_FALSE(c.Exists("kvelin.log")) << "an empty log is not left behind";
        } else {
            const std::string log = c.Get("kvelin.log");
            EXPECT_EQ(LogFault(log), "");
            EXPECT_EQ(OpenStep(log), k.openStep);
        }
        if (k.fileAfter == "<none>") {
            EXPECT_FALSE(c.Exists(k.file)) << c.Get(k.file);
        } else {
            EXPECT_EQ(c.Get(k.file), k.fileAfter);
        }
        const std::string ini = c.Get("kvelin.ini");
        EXPECT_TRUE(!c.Exists("kvelin.ini") || TwoValidLines(ini)) << ini;
        for (const std::string& left : Leftovers(c))
            EXPECT_TRUE(left == "temp.tmp") << "left behind: " << left;  // the failed disk test may leave it

        // The next run, on a disk with room again, starts cleanly and ends normally.
        SimResult again = c.Run(kQuit);
        EXPECT_EQ(again.exitCode, 0) << again.err << U8(again.out);
        EXPECT_TRUE(TwoValidLines(c.Get("kvelin.ini")));
        EXPECT_TRUE(Leftovers(c).empty());
    }
}
