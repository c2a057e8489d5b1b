// The viewer's keys and clicks, the held button, the go-to prompt and its search, and the run log's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/help_fixture.h"

static std::string Shoot(SimCase& c, const std::string& name) { return "screenshot " + c.Path(name) + "\n"; }

// 65 counted lines and then 300 text lines with a '#': the position is exactly the number of
// lines read, also beyond 100, which makes every jump easy to read off.
static const std::string kScale = NumberedLines(65) + NumberedLines(300, "#dalsi ");

TEST(HelpKeys, QuitKeysEndAfterThePageAndGoToKeysOpenThePrompt) {
    struct KeyCase {
        const char* key;
        bool quits, goesTo;
    };
    const KeyCase cases[] = {
        {"Q", true, false},     {"q", true, false},      {"PgDn", true, false},  {"AltF10", true, false},
        {"G", false, true},     {"g", false, true},      {"Home", false, true},  {"CtrlF10", false, true},
        {"x", false, false},    {"Up", false, false},    {"Esc", false, false},  {"Enter", false, false},
    };
    for (const auto& k : cases) {
        SimCase c;
        std::string body = std::string("key ") + k.key + "\n" + (k.goesTo ? "key Enter\n" : "") + "key x\n";
        // A quitting key leaves the "x" to the main menu, where it does nothing.
        HelpRun run = RunHelp(c, NumberedLines(60), body);
        EXPECT_EQ(run.result.exitCode, 0) << k.key << "\n" << run.result.err;
        EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), k.quits ? 1 : 2) << k.key;
        EXPECT_EQ(run.Count("Zadani hledaneho radku"), k.goesTo ? 1 : 0) << k.key;
        EXPECT_EQ(run.Count("Uzavreni napovedy"), 1) << k.key;
        EXPECT_EQ(run.Sounds(77), k.quits ? 1 : 2) << k.key;  // the tick follows a Q too
    }
}

TEST(HelpKeys, HeldButtonPagesThroughToTheEnd) {
    SimCase c;
    // The pointer rests outside the menu's items, so the menu only clicks when help has closed.
    HelpRun run = RunHelp(c, NumberedLines(150), "mouse 600 40\nhold 4000\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 5);
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
    EXPECT_EQ(run.Sounds(22), 150);
}

TEST(HelpGoTo, EntryIgnoresLeadingZeroFourthDigitLettersAndEsc) {
    // Each row: the keys typed, and the keys that must leave the same entry on screen.
    struct Same {
        std::string typed, equivalent;
    };
    const Same cases[] = {
        {"key 0\nkey 5\n", "key 5\n"},
        {"key 5\nkey 0\nkey 0\nkey 7\n", "key 5\nkey 0\nkey 0\n"},
        {"key 4\nkey 2\nkey Backspace\n", ""},
        {"key a\nkey Esc\nkey 3\nkey F1\n", "key 3\n"},
    };
    for (const auto& s : cases) {
        SimCase c;
        HelpRun run = RunHelp(c, kScale, "key g\n" + s.typed + Shoot(c, "a.png") + "key Enter\nkey q\n");
        SimCase d;
        RunHelp(d, kScale, "key g\n" + s.equivalent + Shoot(d, "b.png") + "key Enter\nkey q\n");
        EXPECT_EQ(run.result.exitCode, 0) << s.typed << run.result.err;
        Shot a = LoadShot(c.Path("a.png")), b = LoadShot(d.Path("b.png"));
        EXPECT_FALSE(Ink(a, kGoToBox).empty());
        EXPECT_TRUE(SameRegion(a, b, kGoToBox)) << s.typed;
    }
    // And a different entry does look different, so the comparison above means something.
    SimCase c, d;
    RunHelp(c, kScale, "key g\nkey 5\n" + Shoot(c, "a.png") + "key Enter\nkey q\n");
    RunHelp(d, kScale, "key g\nkey 5\nkey 0\n" + Shoot(d, "b.png") + "key Enter\nkey q\n");
    EXPECT_FALSE(SameRegion(LoadShot(c.Path("a.png")), LoadShot(d.Path("b.png")), kGoToBox));
}

TEST(HelpGoTo, TargetDecidesTheNextPage) {
    // After the first page 30 lines are read (30 %); the next page reads 30 more after the search.
    struct Jump {
        std::string keys;
        int shownNext;
    };
    const Jump cases[] = {
        {"key 5\nkey 0\n", 80},                  // 50: the search reads to 50
        {"key 0\nkey 5\nkey 0\n", 80},           // the leading 0 is ignored
        {"key 5\nkey 0\nkey 0\n", 130},          // 500 gives the target 100
        {"key 5\nkey 0\nkey 0\nkey 9\n", 130},   // the fourth digit is ignored
        {"key 4\nkey 2\nkey Backspace\n", 60},   // back to 0: nothing skipped
        {"key 2\nkey 0\n", 60},                  // behind the position: nothing skipped
        {"key 3\nkey 0\n", 60},                  // exactly at it: nothing skipped
        {"key x\nkey Esc\nkey 4\nkey 1\n", 71},  // letters and Esc change nothing
    };
    for (const auto& j : cases) {
        SimCase c;
        HelpRun run = RunHelp(c, kScale, "key g\n" + j.keys + "key Enter\n" + Shoot(c, "next.png") + "key q\n");
        EXPECT_EQ(run.result.exitCode, 0) << j.keys << run.result.err;
        EXPECT_TRUE(SameRegion(LoadShot(c.Path("next.png")), ReferencePosition(j.shownNext), kPositionBox))
            << j.keys << " should show " << j.shownNext;
        EXPECT_EQ(run.Count("Hledani radku"), 1);
    }
}

TEST(HelpGoTo, AClickAfterThePromptOnlyTurnsThePage) {
    // The prompt reads its keys into the viewer's key, so it is Enter when the prompt closes,
    // and a click, which reads no key, is neither G nor Q on the next page.
    for (const char* open : {"key g\n", "key Home\n"}) {
        SimCase c;
        HelpRun run = RunHelp(c, kScale, std::string(open) + "key Enter\nmouse 600 40\nclick\nkey q\n");
        EXPECT_EQ(run.result.exitCode, 0) << open << run.result.err;
        EXPECT_EQ(run.Count("Zadani hledaneho radku"), 1) << open;
        EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 3) << open;
    }
}

TEST(HelpGoTo, AClickMadeInThePromptIsSpentThere) {
    // The page that the search finds stays on screen until the next key or click: a click in
    // the prompt, in its box or beside it, before or after a digit, turns no page.
    const char* clicks[] = {"mouse 600 40\nclick\nkey 5\n", "mouse 320 240\nclick\nkey 5\n",
                            "key 5\nmouse 320 240\nclick\n", "key 5\nmouse 320 240\nclick\nclick\n"};
    for (const char* typed : clicks) {
        SimCase c;
        HelpRun run = RunHelp(c, kScale, std::string("key g\n") + typed + "key 0\nkey Enter\n" + Shoot(c, "found.png") + "key q\n");
        EXPECT_EQ(run.result.exitCode, 0) << typed << run.result.err;
        EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 2) << typed;
        // 50 lines skipped, then the page of lines 51 to 80.
        EXPECT_TRUE(SameRegion(LoadShot(c.Path("found.png")), ReferencePosition(80), kPositionBox)) << typed;
    }
}

TEST(HelpGoTo, TargetBeyondTheEndClosesTheViewer) {
    SimCase c;
    // 45 lines: 99 % lies at 69 lines read, past the end.
    HelpRun run = RunHelp(c, NumberedLines(45), "key g\nkey 9\nkey 9\nkey Enter\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 1);
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
    EXPECT_EQ(run.Sounds(22), 30);  // skipped lines make no tick
}

TEST(HelpGoTo, SkippedMarkupHasNoEffect) {
    // The search to 50 % passes "#Left", "#Tucne" and "#Yellow" without applying them.
    std::string file = NumberedLines(35) + CrLf({"#Left", "#Tucne", "#Yellow"}) + NumberedLines(65, "Dale ");
    SimCase c;
    HelpRun run = RunHelp(c, file, "key g\nkey 5\nkey 0\nkey Enter\n" + Shoot(c, "next.png") + "key q\nkey n\n" +
                                       Shoot(c, "again.png") + "key q\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot next = LoadShot(c.Path("next.png"));
    auto ink = Ink(next, HelpRow(1));
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(InColour(next, HelpRow(1), kShotColour[2]).size(), ink.size());  // green, not yellow
    int left = 640, right = -1;
    for (auto [x, y] : ink) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR((left + right) / 2.0, 320, 4);  // still centred
    // Not bold at the next opening either: its first row equals the same line never skipped.
    SimCase d;
    RunHelp(d, file, Shoot(d, "plain.png") + "key q\n");
    EXPECT_TRUE(SameRegion(LoadShot(c.Path("again.png")), LoadShot(d.Path("plain.png")), HelpRow(1)));
}

TEST(HelpGoTo, BackdropDotsShowBrownDuringThePromptAndBlackAfter) {
    SimCase c;
    HelpRun run = RunHelp(c, kScale, "key g\n" + Shoot(c, "prompt.png") + "key Enter\n" + Shoot(c, "after.png") + "key q\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot prompt = LoadShot(c.Path("prompt.png")), after = LoadShot(c.Path("after.png"));
    ASSERT_FALSE(prompt.rgb.empty());
    for (auto [x, y] : {std::pair{3, 2}, {101, 440}, {500, 301}}) {
        EXPECT_EQ(prompt.At(x, y), kShotColour[6]) << x << "," << y;
        EXPECT_EQ(prompt.At(x + 1, y), kShotColour[8]);
        EXPECT_EQ(after.At(x, y), kShotColour[0]) << x << "," << y;
    }
    EXPECT_EQ(prompt.At(260, 210), kShotColour[15]);
    EXPECT_EQ(prompt.At(261, 211), kShotColour[7]);
    EXPECT_EQ(prompt.At(386, 266), kShotColour[8]);
    EXPECT_FALSE(InColour(prompt, kGoToBox, kShotColour[14]).empty());  // the entry "0"
    EXPECT_FALSE(InColour(prompt, kGoToBox, kShotColour[15]).empty());
    std::vector<std::string> bk = TraceEvents(run.result.trace, "bkcolor");
    auto brown = std::find(bk.begin(), bk.end(), "bkcolor 6");
    ASSERT_NE(brown, bk.end());
    EXPECT_EQ(std::count(bk.begin(), bk.end(), "bkcolor 6"), 1);
    ASSERT_NE(brown + 1, bk.end());
    EXPECT_EQ(brown[1], "bkcolor 0");
    // The three rising tones, then silence.
    EXPECT_EQ(run.Sounds(820), 1);
    EXPECT_EQ(run.Sounds(1050), 1);
    EXPECT_EQ(run.Sounds(1250), 1);
}

TEST(HelpViewer, RunLogStepsComeInOrder) {
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(40), "key x\nkey g\nkey 7\nkey Enter\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<std::string> page = {"Nakresleni menu pozadi", "Vypsani jedne obrazovky Napovedy",
                                           "Vypis pozice v Napovede", "Cekani na stisk klavesy"};
    std::vector<std::string> expected = {"Kontrola pritomnosti napovedy", "Kontrola souboru Napovedy",
                                         "Zjistuje se delka souboru Napovedy"};
    expected.insert(expected.end(), page.begin(), page.end());
    expected.insert(expected.end(), page.begin(), page.end());
    for (const char* s : {"Zadani hledaneho radku", "Nakresleni tabulky \"Jdi na..\"", "Nakresleni tabulky \"Jdi na..\"",
                          "Nakresleni tabulky \"Jdi na..\"", "Priprava hledani radku Napovedy", "Hledani radku",
                          "Uzavreni napovedy"})
        expected.push_back(s);
    EXPECT_EQ(run.ViewerSteps(), expected);
}

TEST(HelpViewer, OpensFromTheMenuByKeyItemAndClickWithTheBlackArrow) {
    const char* openings[] = {"key n\n", "key N\n", "key Down\nkey Down\nkey Enter\n", "mouse 200 280\nclick\n"};
    for (const char* open : openings) {
        SimCase c;
        c.Put("kvelin.ini", "1\r\n0\r\n");
        c.Put("HELP.TXT", NumberedLines(3));
        // After help, the pointer goes back to the top-left corner so that K is not taken for a row.
        SimResult r = c.Run(std::string(open) + "key x\nmouse 11 11\nkey k\n", {"--no-cursor"});
        EXPECT_EQ(r.exitCode, 0) << open << r.err;
        std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "Uzavreni napovedy"), 1) << open;
        auto shapes = TraceEvents(r.trace, "cursor shape blackarrow 0 0");
        EXPECT_EQ(shapes.size(), 1u) << open;
    }
}

TEST(HelpViewer, KeysTypedAheadBeyondTheBufferAreLost) {
    // Twenty keys at once: the buffer keeps fifteen, so fifteen pages follow the first and
    // the Q after them closes the viewer; an extended key takes one place, as a letter does.
    struct Flood {
        const char* what;
        std::string key;
    } floods[] = {{"spaces", " 32"}, {"Down keys", " 0 80"}};
    for (const Flood& f : floods) {
        std::string codes = "code";
        for (int i = 0; i < 20; ++i) codes += f.key;
        SimCase c;
        HelpRun run = RunHelp(c, NumberedLines(900), codes + "\nkey q\n");
        EXPECT_EQ(run.result.exitCode, 0) << f.what << run.result.err;
        EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 16) << f.what;
        EXPECT_EQ(run.Count("Uzavreni napovedy"), 1) << f.what;
    }
}
