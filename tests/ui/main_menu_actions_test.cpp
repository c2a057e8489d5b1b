// What the main menu's keys and clicks do: player count, switches, help, reset, new game, quits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp852.h"
#include "ui/support/ui_case.h"

namespace {

std::string Repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

std::string QuitLine() { return std::string("# Hlavní hráč ukončil hru bez jejího započetí !"_cp) + "\r\n"; }

// The game record of the first pass tells the player count that the menu handed over.
TEST(MainMenuActions, EnterOnPlayersCountsUpAndWrapsFromTenToOne) {
    struct Case {
        int presses;
        std::string playerLine;
    };
    const std::vector<Case> cases = {
        {0, std::string("# Hru začal hrát 1 hráč (dalších 9 ovládá počítač)"_cp)},
        {1, std::string("# Hru začali hrát 2 hráči (dalších 8 ovládá počítač)"_cp)},
        {3, std::string("# Hru začali hrát 4 hráči (dalších 6 ovládá počítač)"_cp)},
        {4, std::string("# Hru začalo hrát 5 hráčů (dalších 5 ovládá počítač)"_cp)},
        {9, std::string("# Hru začalo hrát 10 hráčů (dalších 0 ovládá počítač)"_cp)},
        {10, std::string("# Hru začal hrát 1 hráč (dalších 9 ovládá počítač)"_cp)},
        {12, std::string("# Hru začali hrát 3 hráči (dalších 7 ovládá počítač)"_cp)},
    };
    for (const Case& k : cases) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run("key Down\n" + Repeat("key Enter", k.presses) + "key H\nkey q\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        EXPECT_EQ(c.Get("zaznam.spk"), k.playerLine + "\r\n" + QuitLine()) << k.presses << " presses";
    }
}

TEST(MainMenuActions, ClickCountsOnceAndHoldingCountsOn) {
    auto playersAfter = [](const std::string& clicks) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run("mouse 200 245\n" + clicks + "mouse 600 20\nkey H\nkey q\n");
        EXPECT_EQ(r.exitCode, 125) << r.err;
        std::string rec = U8(c.Get("zaznam.spk"));
        size_t at = rec.find("hrát ");
        return at == std::string::npos ? -1 : std::stoi(rec.substr(at + 6));
    };
    EXPECT_EQ(playersAfter("click\n"), 2);
    EXPECT_EQ(playersAfter("click\nclick\nclick\n"), 4);
    // A slow click is still one; held past half a second it repeats, and then about eight times a
    // second (at the first frame after each 125 ms).
    struct Press {
        int ms, acts;
    };
    for (Press p : {Press{60, 1}, Press{250, 1}, Press{450, 1}, Press{499, 1}, Press{700, 3}, Press{1000, 5}})
        EXPECT_EQ(playersAfter("hold " + std::to_string(p.ms) + "\n"), 1 + p.acts) << p.ms << " ms";
}

// A click leaves a waiting key in the buffer; while the button is held the clicks go on, and
// the key must still come through between them instead of the menu spinning on a stale click.
TEST(MainMenuActions, AKeyTypedWhileTheButtonIsHeldStillActs) {
    for (int heldMs : {0, 60, 125, 130}) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run("mouse 200 245\nbuttons 1\nwait " + std::to_string(heldMs) +
                            "\nkey H\nbuttons 0\nkey q\n");
        ASSERT_EQ(r.exitCode, 125) << heldMs << " ms\n" << r.err;
        std::string rec = U8(c.Get("zaznam.spk"));
        ASSERT_NE(rec.find("hrát "), std::string::npos) << heldMs << " ms: H never acted";
        EXPECT_GE(std::stoi(rec.substr(rec.find("hrát ") + 6)), 2) << heldMs << " ms: the hold counted";
        EXPECT_NE(rec.find(U8(QuitLine())), std::string::npos) << heldMs << " ms";
    }
}

TEST(MainMenuActions, SwitchesFlipAndTheSaveAfterTheMenuKeepsThem) {
    struct Case {
        std::string ini, script, iniAfter;
        std::vector<std::string> steps;  // the menu's own switch steps, in order
    };
    const std::vector<Case> cases = {
        {"0\r\n0\r\n", "key Down\nkey Down\nkey Down\nkey Enter\n", "1\r\n0\r\n", {"Nastaveni Zvuku"}},
        {"1\r\n0\r\n", "key Down\nkey Down\nkey Down\nkey Enter\n", "0\r\n0\r\n", {"Nastaveni Zvuku"}},
        {"0\r\n1\r\n", "key End\nkey Up\nkey Enter\nkey Enter\nkey Enter\n", "0\r\n0\r\n",
         {"Nastaveni Hudby", "Nastaveni Hudby", "Nastaveni Hudby"}},
        // Enter acts on the row under the pointer, whatever was highlighted.
        {"0\r\n0\r\n", "mouse 150 330\nkey Enter\nmouse 150 370\nkey Enter\n", "1\r\n1\r\n",
         {"Nastaveni Zvuku", "Nastaveni Hudby"}},
        // A click on a switch row stands for Enter.
        {"0\r\n0\r\n", "mouse 150 349\nclick\n", "0\r\n1\r\n", {"Nastaveni Hudby"}},
    };
    for (const Case& k : cases) {
        SimCase c;
        c.Put("kvelin.ini", k.ini);
        SimResult r = c.Run(k.script + "mouse 600 20\nkey H\nkey q\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        EXPECT_EQ(c.Get("kvelin.ini"), k.iniAfter) << k.script;
        std::vector<std::string> switches;
        for (const std::string& st : CaseLogSteps(c))
            if (st == "Nastaveni Zvuku" || st == "Nastaveni Hudby") switches.push_back(st);
        EXPECT_EQ(switches, k.steps) << k.script;
    }
}

// A finger has no hover: after a tap the keys move the highlight from the tapped row, where a
// mouse left resting on a row selects that row again at every key.
TEST(MainMenuActions, AfterATapTheKeysMoveOnFromTheTappedRow) {
    struct Case {
        std::string press;
        int players;     // the player count handed to the new game
        bool soundFlip;  // Enter acted on row 4
    };
    const std::vector<Case> cases = {
        {"tap 200 245\n", 2, true},
        {"tap 200 245 60\n", 2, true},
        {"tap 200 245 450\n", 2, true},
        {"tap 200 245 700\n", 4, true},  // held on: the first repeat after half a second, then one more
        {"mouse 200 245\nclick\n", 3, false},
    };
    for (const Case& k : cases) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run(k.press + "key Down\nkey Down\nkey Enter\nkey H\nkey q\n");
        ASSERT_EQ(r.exitCode, 125) << k.press << r.err;
        std::string rec = U8(c.Get("zaznam.spk"));
        ASSERT_NE(rec.find("hrát "), std::string::npos) << k.press;
        EXPECT_EQ(std::stoi(rec.substr(rec.find("hrát ") + 6)), k.players) << k.press;
        EXPECT_EQ(FindStep(CaseLogSteps(c), "Nastaveni Zvuku") != -1, k.soundFlip) << k.press;
        EXPECT_EQ(c.Get("kvelin.ini"), k.soundFlip ? "1\r\n0\r\n" : "0\r\n0\r\n") << k.press;
    }
}

// The lifted finger leaves no cursor in the picture; the mouse moving or another touch brings it back.
// On a touch screen with no mouse no finger draws it, nor the place the program gives the pointer
// at its start, until a mouse moves or presses.
TEST(MainMenuActions, TheCursorStaysOutOfThePictureAfterATap) {
    struct Case {
        std::string script;
        bool touchScreen;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"mouse 0 0\n", false, true},
        {"key Down\n", false, true},
        {"tap 600 40\n", false, false},
        {"tap 600 40\nwait 500\n", false, false},
        {"tap 600 40\nmouse 300 100\n", false, true},
        {"tap 600 40\ntap 300 100 200\n", false, false},
        {"tap 600 40\ntap 300 100 2000\n", false, false},
        {"key Down\n", true, false},
        {"tap 200 245\nkey Down\n", true, false},
        {"mouse 300 100\n", true, true},
        {"click\n", true, true},
        {"mouse 300 100\ntap 600 40\n", true, false},
        {"mouse 300 100\ntap 600 40\nmouse 310 100\n", true, true},
    };
    for (const Case& k : cases) {
        // The same picture taken with the cursor and without it.
        std::string shots[2];
        for (int withCursor = 0; withCursor < 2; ++withCursor) {
            SimCase c;
            PutSettings(c, 0, 0);
            std::vector<std::string> options;
            if (!withCursor) options.push_back("--no-cursor");
            if (k.touchScreen) options.push_back("--touch-screen");
            SimResult r = c.Run(k.script + "screenshot a.png\n", options);
            ASSERT_EQ(r.exitCode, 125) << k.script << r.err;
            shots[withCursor] = c.Get("a.png");
            ASSERT_FALSE(shots[withCursor].empty()) << k.script;
        }
        EXPECT_EQ(shots[0] != shots[1], k.drawn) << k.script << (k.touchScreen ? " (touch screen)" : "");
    }
}

TEST(MainMenuActions, NewGameByLetterEnterOrClickButNotByArrow) {
    const std::vector<std::string> ways = {"key H", "key h", "key Enter", "mouse 150 190\nclick",
                                           "mouse 150 227\nkey Enter", "key End\nkey Down\nkey Enter"};
    for (const std::string& way : ways) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run(way + "\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        auto steps = CaseLogSteps(c);
        EXPECT_NE(FindStep(steps, "Vstup do menu Nova hra"), -1) << way;
    }
    // Up (72) is no "H", a click off the rows is nothing at all, and a key read replaces
    // what the row under the pointer stands for.
    for (const char* way : {"key Up", "mouse 50 300\nclick", "key Esc", "key x", "mouse 150 227\nkey Space"}) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run(std::string(way) + "\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        EXPECT_EQ(FindStep(CaseLogSteps(c), "Vstup do menu Nova hra"), -1) << way;
        EXPECT_EQ(FindStep(CaseLogSteps(c), "Konec programu ..."), -1) << way;
    }
}

TEST(MainMenuActions, HelpOpensByLetterEnterAndClick) {
    for (const char* way : {"key N", "key n", "key Down\nkey Down\nkey Enter", "mouse 150 300\nclick"}) {
        SimCase c;
        PutSettings(c, 0, 0);
        SimResult r = c.Run(std::string(way) + "\nkey q\n");
        ASSERT_EQ(r.exitCode, 125) << r.err;
        auto steps = CaseLogSteps(c);
        int menu = FindStep(steps, "Zobrazuje se text hlavniho menu");
        ASSERT_NE(menu, -1);
        // The help viewer logs its own steps; the menu is drawn again afterwards.
        int backdrops = 0;
        for (size_t i = menu; i < steps.size(); ++i) backdrops += steps[i] == "Nakresleni menu pozadi";
        EXPECT_GE(backdrops, 3) << way << ": menu, help page, menu again";
        EXPECT_EQ(FindStep(steps, "Vstup do menu Nova hra"), -1) << way;
    }
}

TEST(MainMenuActions, CtrlRSavesTheSettingsAndResetsTheScoreShownAtOnce) {
    SimCase c;
    PutSettings(c, 0, 1);
    c.Put("record.dat", "123456789,Jana,extra");
    ProbeScript s;
    int before = s.Box(300, 140, 460, 160);
    s.Line("key Down").Line("key Down").Line("key Down").Line("key Enter");  // sounds on, not saved yet
    s.Line("key CtrlR");
    int after = s.Box(300, 140, 460, 160);
    SimResult r = c.Run(s.Text());
    ASSERT_EQ(r.exitCode, 125) << r.err;
    EXPECT_EQ(c.Get("kvelin.ini"), "1\r\n1\r\n");
    EXPECT_EQ(c.Get("record.dat"), "0\r\n");
    int wide = s.RightmostX(r.trace, before, 5), narrow = s.RightmostX(r.trace, after, 5);
    EXPECT_GT(wide, narrow + 40) << "\"123456789 Kč\" became \"0 Kč\"";
    EXPECT_GT(narrow, 300);
    auto steps = CaseLogSteps(c);
    int sw = FindStep(steps, "Nastaveni Zvuku");
    int save = FindStep(steps, "Probiha zapis do INI souboru (Zvuky)", sw);
    ASSERT_NE(sw, -1);
    ASSERT_NE(save, -1) << "Ctrl+R saves the settings";
    EXPECT_EQ(FindStep(steps, "Vstup do menu Nova hra"), -1);
}

struct QuitCase {
    const char* name;
    std::string script;
    bool credits;
};

TEST(MainMenuActions, BothQuitsLeaveGraphicsSaveAndEnd) {
    const std::vector<QuitCase> cases = {
        {"K", "key K\n", false},
        {"k", "key k\n", false},
        {"click on row 6", "mouse 300 400\nclick\n", false},
        {"Enter on item 6", "key End\ncode 13 27\n", true},
        {"Enter with the pointer on row 6", "mouse 300 390\ncode 13 27\n", true},
    };
    for (const QuitCase& k : cases) {
        SimCase c;
        PutSettings(c, 0, 0);
        PutBuiltCredits(c);
        // Music on first: the quit must save it.
        SimResult r = c.Run("key End\nkey Up\nkey Enter\nmouse 600 20\n" + k.script);
        ASSERT_EQ(r.exitCode, 0) << k.name << "\n" << r.err;
        EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n1\r\n") << k.name;
        auto steps = CaseLogSteps(c);
        int credits = FindStep(steps, "Zobrazuji se titulky");
        int off = FindStep(steps, "Vypnuti grafiky");
        ASSERT_NE(off, -1) << k.name;
        EXPECT_EQ(credits != -1, k.credits) << k.name;
        if (k.credits) {
            EXPECT_EQ(steps[off - 1], "Titulky jsou ukonceny") << k.name;
            EXPECT_LT(credits, off);
        }
        EXPECT_EQ(steps.at(off + 1), "Probiha kontrola konfiguracniho souboru") << k.name;
        EXPECT_EQ(steps.back(), "Konec programu ...") << k.name;
        // Graphics are closed before the settings are saved and the farewell is printed.
        double closed = FirstEventAt(r.trace, "graphics off");
        EXPECT_GT(closed, 0) << k.name;
        EXPECT_NE(U8(r.out).find("Dekuji za spusteni programu"), std::string::npos) << k.name;
    }
}

}  // namespace
