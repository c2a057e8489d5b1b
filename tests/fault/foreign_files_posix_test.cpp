// Files the player cannot read, files of another owner, and files that are links: the program
// keeps each as it is unless it may write it, and writes through a link to where it points.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault/support/as_player.h"
#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoodIni = "1\r\n0\r\n";
const std::string kIniWithMore = "1\r\n0\r\nextra line\r\n";  // a save drops the third line
const std::string kScore = "4711,\r\n";

struct Outcome {
    int exitCode;
    std::string message;   // console for 1 and 2, stderr for a run-time error, "" for a normal end
    std::string openStep;  // the log's last step
};

void ExpectOutcome(const SimResult& r, const SimCase& c, const Outcome& want) {
    EXPECT_EQ(r.exitCode, want.exitCode) << r.err << U8(r.out);
    if (!want.message.empty()) {
        const std::string shown = want.exitCode <= 2 ? U8(r.out) : r.err;
        EXPECT_NE(shown.find(want.message), std::string::npos) << shown;
    }
    const std::string log = c.Get("kvelin.log");
    EXPECT_EQ(LogFault(log), "");
    EXPECT_EQ(OpenStep(log), want.openStep);
    EXPECT_TRUE(Leftovers(c).empty());
}

}  // namespace

// Only a missing high-score file is made afresh; one that is there but cannot be read ends
// the run with the report of that open, and keeps the score.
TEST(ForeignFiles, AnUnreadableHighScoreFileIsKeptAndReported) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        std::string fault;
        Outcome want;
    };
    const std::string probe = "Zjistuje se pritomnost souboru s rekordy";
    const std::vector<Case> cases = {
        {"the player's own, write-only", kPlayerUid, 0200, "", {5, "Runtime error 5", probe}},
        {"another user's, unreadable", 0, 0600, "", {5, "Runtime error 5", probe}},
        {"an I/O error on opening", kPlayerUid, 0644, "open:record.dat:100", {100, "Runtime error 100", probe}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SimCase c;
        c.Put("kvelin.ini", kGoodIni);
        c.Put("record.dat", kScore);
        GiveToPlayer(c);
        SetOwner(c.Path("record.dat"), k.owner, k.owner, k.mode);
        std::vector<std::string> opts;
        if (!k.fault.empty()) opts = {"--fault", k.fault};
        SimResult r = RunAsPlayer(c, kQuit, opts);
        ExpectOutcome(r, c, k.want);
        EXPECT_EQ(c.Get("record.dat"), kScore);
        EXPECT_EQ(OwnerOf(c.Path("record.dat")), static_cast<long>(k.owner));
    }
    // A directory of that name is no missing file either.
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    ASSERT_EQ(mkdir(c.Path("record.dat").c_str(), 0755), 0);
    SimResult r = c.Run(kQuit);
    ExpectOutcome(r, c, {5, "Runtime error 5", probe});
    EXPECT_TRUE(fs::is_directory(c.Path("record.dat")));
}

// The settings keep their own path: a file that cannot be opened is rewritten from the
// settings in memory when the player may write it, and reported when not.
TEST(ForeignFiles, AnUnreadableSettingsFileTakesTheSettingsPath) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    {
        SCOPED_TRACE("another user's, unreadable");
        SimCase c;
        c.Put("kvelin.ini", kGoodIni);
        GiveToPlayer(c);
        SetOwner(c.Path("kvelin.ini"), 0, 0, 0600);
        SimResult r = RunAsPlayer(c, kQuit);
        ExpectOutcome(r, c, {2, "Nelze vytvorit aktualizovat soubor KVELIN.INI", "Probiha kontrola konfiguracniho souboru"});
        EXPECT_EQ(c.Get("kvelin.ini"), kGoodIni);
        EXPECT_EQ(OwnerOf(c.Path("kvelin.ini")), 0);
    }
    {
        SCOPED_TRACE("the player's own, write-only");
        SimCase c;
        c.Put("kvelin.ini", kIniWithMore);
        GiveToPlayer(c);
        SetOwner(c.Path("kvelin.ini"), kPlayerUid, kPlayerGid, 0200);
        SimResult r = RunAsPlayer(c, kQuit);
        ExpectOutcome(r, c, {2, "Nelze precist soubor KVELIN.INI", "Probiha zapis do INI souboru (Hudba)"});
        EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");  // made from the settings in memory, both off at start
    }
}

// A file of another owner is rewritten only where the player could have rewritten it in
// place; it then stays that owner's file. Otherwise it gives the report of its create, unchanged.
TEST(ForeignFiles, AnotherOwnersFileIsWrittenOnlyWithTheRightsToWriteIt) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* name;
        mode_t mode;
        std::string bytes;
        std::string script;
        Outcome want;
        std::string after;  // what the file then holds
    };
    const std::vector<Case> cases = {
        {"kvelin.ini", 0644, kIniWithMore, kNewGame + kQuit,
         {2, "Nelze vytvorit aktualizovat soubor KVELIN.INI", "Probiha kontrola konfiguracniho souboru"}, kIniWithMore},
        {"record.dat", 0644, kScore, "key CtrlR\n" + kQuit, {5, "Runtime error 5", "Cteni polozek z INI souboru"}, kScore},
        {"zaznam.spk", 0400, "old pass\r\n", kNewGame + kQuit, {5, "Runtime error 5", "Zahajeni protokolovani hry"},
         "old pass\r\n"},
        // Open to everybody: written, and still the other owner's file.
        {"kvelin.ini", 0666, kIniWithMore, kNewGame + kQuit, {0, "", "Konec programu ..."}, kGoodIni},
        {"record.dat", 0666, kScore, "key CtrlR\n" + kQuit, {0, "", "Konec programu ..."}, "0\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " of another user, mode " + std::to_string(k.mode));
        SimCase c;
        if (std::string(k.name) != "kvelin.ini") c.Put("kvelin.ini", kGoodIni);
        c.Put(k.name, k.bytes);
        GiveToPlayer(c);
        SetOwner(c.Path(k.name), 0, 0, k.mode);
        struct stat before;
        ASSERT_EQ(lstat(c.Path(k.name).c_str(), &before), 0);
        SimResult r = RunAsPlayer(c, k.script);
        ExpectOutcome(r, c, k.want);
        EXPECT_EQ(c.Get(k.name), k.after);
        struct stat after;
        ASSERT_EQ(lstat(c.Path(k.name).c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, k.mode);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the entry was replaced";
    }
}

// A settings, high-score or game-record file that is a link stays a link; what is written
// reaches the file that it points to.
TEST(ForeignFiles, LinksStayLinksAndTheirTargetsGetTheNewContents) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string script;
        std::string after;  // what the target then holds
    };
    const std::vector<Case> cases = {
        {"kvelin.ini", kIniWithMore, kNewGame + kQuit, kGoodIni},
        {"record.dat", kScore, "key CtrlR\n" + kQuit, "0\r\n"},
        {"zaznam.spk", "old pass\r\n", kNewGame + kQuit, ""},
    };
    for (const Case& k : cases) {
        for (const char* how : {"relative", "absolute", "through a second link"}) {
            SCOPED_TRACE(std::string(k.name) + ", " + how);
            SimCase c;
            if (std::string(k.name) != "kvelin.ini") c.Put("kvelin.ini", kGoodIni);
            fs::create_directory(c.Path("dotfiles"));
            const std::string target = c.Path("dotfiles/" + std::string(k.name) + ".real");
            c.Put("dotfiles/" + std::string(k.name) + ".real", k.bytes);
            const std::string how_s = how;
            if (how_s == "relative") {
                fs::create_symlink("dotfiles/" + std::string(k.name) + ".real", c.Path(k.name));
            } else if (how_s == "absolute") {
                fs::create_symlink(target, c.Path(k.name));
            } else {
                fs::create_symlink(target, c.Path("dotfiles/hop"));
                fs::create_symlink("dotfiles/hop", c.Path(k.name));
            }
            SimResult r = c.Run(k.script);
            ExpectOutcome(r, c, {0, "", "Konec programu ..."});
            EXPECT_TRUE(fs::is_symlink(c.Path(k.name)));
            const std::string got = c.Get("dotfiles/" + std::string(k.name) + ".real");
            if (k.after.empty())
                EXPECT_EQ(got.rfind("# ", 0), 0u) << got;  // the record of this pass
            else
                EXPECT_EQ(got, k.after);
            for (const auto& e : fs::directory_iterator(c.Path("dotfiles")))
                EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << "left behind: " << e.path();
        }
    }
}

// A link into a folder where the player may write the file but make no new one: the file is
// written in place, as it could be without the link.
TEST(ForeignFiles, ALinkIntoAClosedFolderIsWrittenInPlace) {
    if (std::string why = WhyNoOtherUser(); !why.empty()) GTEST_SKIP() << why;
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    fs::create_directory(c.Path("shared"));
    c.Put("shared/record.dat", kScore);
    fs::create_symlink(c.Path("shared/record.dat"), c.Path("record.dat"));
    GiveToPlayer(c);
    SetOwner(c.Path("shared"), 0, 0, 0755);
    SimResult r = RunAsPlayer(c, "key CtrlR\n" + kQuit);
    ExpectOutcome(r, c, {0, "", "Konec programu ..."});
    EXPECT_TRUE(fs::is_symlink(c.Path("record.dat")));
    EXPECT_EQ(c.Get("shared/record.dat"), "0\r\n");
}
