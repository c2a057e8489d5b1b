// The repair question end to end: which files reach it, the answers, the repaired file, back to graphics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/support/frame_expect.h"
#include "support/sim_run.h"

using namespace frame;

namespace {

const std::string kQuestion =
    "Soubor INI obsahuje nespravne zadane polozky\r\n\r\nOpravit polozku[y] na 0?   A/N";

const std::vector<std::string> kRepairSteps = {
    "Kontrola polozek v INI souboru", "Osetrovani spatneho INI souboru", "Probiha osetrovani INI souboru",
    "Navrat zpet do normalniho chodu", "Cteni polozek z INI souboru"};

}  // namespace

TEST(RepairDialog, BadFilesAreRepairedLineByLine) {
    struct Case {
        const char* file;
        const char* repaired;
    };
    const Case cases[] = {
        {"", "0\r\n0\r\n"},                 // empty: both lines bad
        {"1\r\n", "1\r\n0\r\n"},            // one line: the missing one is bad
        {" 1\r\n1\r\n", "0\r\n1\r\n"},      // blank before the digit
        {"1\r\n1 \r\n", "1\r\n0\r\n"},      // blank after it
        {"1\r\n11\r\n", "1\r\n0\r\n"},      // two digits
        {"2\r\n1\r\n", "0\r\n1\r\n"},       // another digit
        {"1\r\nano\r\n", "1\r\n0\r\n"},     // a word
        {"1\n1\n", "0\r\n0\r\n"},           // LF alone ends no line: one long line, then nothing
        {"x\r\ny\r\n", "0\r\n0\r\n"},
    };
    for (const Case& k : cases) {
        SimCase c;
        c.Put("kvelin.ini", k.file);
        // The script ends at the main menu, so the file is the one the dialog wrote.
        SimResult r = c.Run("key a\n");
        EXPECT_EQ(r.exitCode, 125) << k.file << r.err;
        EXPECT_EQ(c.Get("kvelin.ini"), k.repaired) << k.file;
        EXPECT_EQ(U8(r.out), StartupConsole() + kQuestion) << k.file;
        std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
        EXPECT_EQ(Between(steps, "Probiha kontrola konfiguracniho souboru", "Zobrazeni loga"), kRepairSteps)
            << k.file;
    }
}

TEST(RepairDialog, RepairedValuesAreTheOnesLoaded) {
    SimCase c;
    c.Put("kvelin.ini", "1\r\nbad\r\n");
    SimResult r = c.Run("key A\n" + kQuickQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The quit saves what is in memory: the kept 1 and the repaired 0.
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n0\r\n");
}

TEST(RepairDialog, TextScreenWhileAskingThenGraphicsClearedAndMouseShown) {
    SimCase c;
    c.Put("kvelin.ini", "?\r\n0\r\n");
    SimResult r = c.Run("key a\n");
    std::vector<std::string> ev = TraceEvents(r.trace);
    auto at = [&](const std::string& e) {
        for (size_t i = 0; i < ev.size(); ++i)
            if (ev[i].rfind(e, 0) == 0) return static_cast<long>(i);
        return -1L;
    };
    long text = at("textmode"), key = at("key 97"), back = at("graphmode 2");
    ASSERT_GE(text, 0);
    ASSERT_GE(key, 0);
    ASSERT_GE(back, 0);
    EXPECT_LT(text, key);
    EXPECT_LT(key, back);
    // The mouse is reset and shown after the return to graphics.
    bool shown = false;
    for (size_t i = back; i < ev.size(); ++i) shown = shown || ev[i] == "cursor visible 1";
    EXPECT_TRUE(shown);
}

TEST(RepairDialog, RefusalEndsWithTheTextScreenStaying) {
    for (const char* answer : {"n", "N"}) {
        for (bool nolog : {false, true}) {
            SimCase c;
            c.Put("kvelin.ini", "1\r\n5\r\n");
            SimResult r = c.Run(std::string("key ") + answer + "\n",
                                {}, nolog ? std::vector<std::string>{"/nolog"} : std::vector<std::string>{});
            EXPECT_EQ(r.exitCode, 1) << answer << r.err;
            EXPECT_EQ(U8(r.out), StartupConsole() + kQuestion + "\r\nProgram prerusen chybou na zadost uzivatele\r\n")
                << answer;
            std::vector<std::string> ev = TraceEvents(r.trace);
            auto text = std::find(ev.begin(), ev.end(), "textmode");
            ASSERT_NE(text, ev.end());
            EXPECT_NE(std::find(text, ev.end(), "clrscr"), ev.end());
            EXPECT_EQ(std::find(text, ev.end(), "graphmode 2"), ev.end()) << "graphics came back";
            EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n5\r\n") << "a refused repair changed the file";
            if (nolog) {
                EXPECT_FALSE(c.Exists("kvelin.log"));
            } else {
                std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
                EXPECT_EQ(Between(steps, "Kontrola polozek v INI souboru", ""),
                          (std::vector<std::string>{"Osetrovani spatneho INI souboru", "Osetreni bylo zruseno"}));
                EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), "Osetreni bylo zruseno     "));
            }
        }
    }
}

TEST(RepairDialog, OtherKeysLeaveTheQuestionWaiting) {
    // Neither a letter, a digit, Enter, Esc nor an extended key answers; F7's scan code is 65,
    // the code of A, and must not pass for it.
    SimCase c;
    c.Put("kvelin.ini", "1\r\nx\r\n");
    SimResult r = c.Run("key x\nkey 1\nkey Enter\nkey Esc\nkey F7\nkey Space\nkey n\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\nx\r\n");

    SimCase d;
    d.Put("kvelin.ini", "1\r\nx\r\n");
    r = d.Run("key x\nkey F7\nkey Esc\n");
    EXPECT_EQ(r.exitCode, 125) << "the question stopped waiting";
    EXPECT_EQ(d.Get("kvelin.ini"), "1\r\nx\r\n");
}

TEST(RepairDialog, ReadOnlyBadFileEndsWithRunTimeError) {
    SimCase c;
    c.Put("kvelin.ini", "7\r\n7\r\n");
    ASSERT_EQ(::chmod(c.Path("kvelin.ini").c_str(), 0444), 0);
    SimResult r = c.Run("key a\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, 125);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(c.Get("kvelin.ini"), "7\r\n7\r\n");
    EXPECT_TRUE(EndsWith(c.Get("kvelin.log"), "Probiha osetrovani INI souboru     "));
}
