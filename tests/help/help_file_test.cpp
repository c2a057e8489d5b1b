// The help file on disk: the repair of an empty one, files left alone, write-protected and missing files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/cp852.h"
#include "support/help_fixture.h"

// The two commands take no row on the page, so the three empty lines fill rows 1 to 3 and the text
// lands on row 4. Four lines hold no hash, so with 32 read the position is 65 x 32 / 4 = 520.
static const std::string kDefaultHelp = CrLf({"#Center", "#Yellow", "", "", "", std::string("Soubor HELP.TXT je prázdný ..."_cp)});

TEST(HelpFile, EmptyFileIsReplacedByTheDefaultAndShownOnTheFourthRowInYellow) {
    SimCase c;
    HelpRun run = RunHelp(c, "", "screenshot " + c.Path("page.png") + "\nkey x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    // 9 + 9 bytes for the commands, 3 x 2 for the empty lines and 30 + 2 for the text. The sum
    // holds only with one byte per accented letter; in UTF-8 it would be 58.
    ASSERT_EQ(kDefaultHelp.size(), 56u);
    EXPECT_EQ(run.helpAfter, kDefaultHelp);
    EXPECT_EQ(run.Count("Naprava souboru Napovedy"), 1);

    Shot page = LoadShot(c.Path("page.png"));
    ASSERT_FALSE(page.rgb.empty());
    for (int row : {1, 2, 3, 5}) EXPECT_TRUE(Ink(page, HelpRow(row)).empty()) << "row " << row;
    auto yellow = InColour(page, HelpRow(4), kShotColour[14]);
    ASSERT_FALSE(yellow.empty());
    EXPECT_EQ(Ink(page, HelpRow(4)).size(), yellow.size());  // nothing else on that row
    // Both limits start beyond the opposite edge, so the first pixel replaces them. The middle of
    // the text is then compared with 320, half of the 640-pixel width.
    int left = 640, right = -1;
    for (auto [x, y] : yellow) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR((left + right) / 2.0, 320, 3);  // centred
    // The count sees the repaired file: 4 of its lines count, 32 are read on the page.
    EXPECT_TRUE(SameRegion(page, ReferencePosition(520), kPositionBox));
}

TEST(HelpFile, NonEmptyFilesAreLeftAlone) {
    // None of these files has any visible text, but each holds at least one byte, and that is
    // enough to keep the repair away.
    for (const std::string& file : {std::string("\r\n"), std::string("   "), std::string("#Left\r\n")}) {
        SimCase c;
        HelpRun run = RunHelp(c, file, "key x\n");
        EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_EQ(run.helpAfter, file);
        EXPECT_EQ(run.Count("Kontrola souboru Napovedy"), 1);
        EXPECT_EQ(run.Count("Naprava souboru Napovedy"), 0);
    }
}

TEST(HelpFile, WriteProtectedHelpIsShown) {
    SimCase c;
    c.Put("HELP.TXT", NumberedLines(3));
    chmod(c.Path("HELP.TXT").c_str(), 0444);
    HelpRun run = RunHelp(c, "<none>", "screenshot " + c.Path("page.png") + "\nkey x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.helpAfter, NumberedLines(3));
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
    Shot page = LoadShot(c.Path("page.png"));
    // Row 3 carries the last of the three lines, so ink there shows that the whole file reached
    // the page.
    EXPECT_FALSE(InColour(page, HelpRow(3), kShotColour[2]).empty());
}

TEST(HelpFile, EmptyWriteProtectedHelpEndsWithTheRunTimeErrorReport) {
    SimCase c;
    c.Put("HELP.TXT", "");
    chmod(c.Path("HELP.TXT").c_str(), 0444);
    HelpRun run = RunHelp(c, "<none>", "key x\n");
    EXPECT_NE(run.result.exitCode, 0);
    EXPECT_NE(run.result.exitCode, 125);  // ended, not left waiting
    EXPECT_NE(run.result.err.find("HELP.TXT"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.helpAfter, "");  // nothing half-written
    ASSERT_FALSE(run.steps.empty());
    // The log stops at the repair step, which shows that the run ended while writing the default
    // text and never went on to the viewer.
    EXPECT_EQ(run.steps.back(), "Naprava souboru Napovedy");
}

TEST(HelpFile, MissingFileScreenBeepsAndTakesOneKeyOrClick) {
    // Up leaves 72 ("H") behind if only its first code were taken: the menu would start a new game.
    for (const char* event : {"key x", "key Up", "click"}) {
        SimCase c;
        HelpRun run = RunHelp(c, "<none>", "screenshot " + c.Path("missing.png") + "\n" + event + "\n");
        EXPECT_EQ(run.result.exitCode, 0) << event << "\n" << run.result.err;
        // One beep per visit to the screen: a second one would mean that it was drawn again.
        EXPECT_EQ(run.Sounds(900), 1) << event;
        std::vector<std::string> expected = {"Kontrola pritomnosti napovedy", "Nakresleni menu pozadi",
                                             "Soubor nenalezen"};
        std::vector<std::string> viewer = run.ViewerSteps();
        // Keeps one step more than the screen's own three, so the comparison also proves that the
        // menu comes directly after them. The min stops resize from padding a short list with
        // empty strings.
        viewer.resize(std::min(viewer.size(), expected.size() + 1));
        expected.push_back("Zjistuje se pritomnost souboru s rekordy");  // the menu's next pass
        EXPECT_EQ(viewer, expected) << event;
        EXPECT_EQ(run.Count("Uzavreni napovedy"), 0);
        EXPECT_FALSE(c.Exists("HELP.TXT"));
        Shot shot = LoadShot(c.Path("missing.png"));
        // The red message is looked for only in a box around the middle of the screen, and its
        // outermost pixels must lie evenly about x = 320.
        auto red = InColour(shot, {100, 215, 540, 265}, kShotColour[4]);
        ASSERT_FALSE(red.empty()) << event;
        int left = 640, right = -1;
        for (auto [x, y] : red) left = std::min(left, x), right = std::max(right, x);
        EXPECT_NEAR((left + right) / 2.0, 320, 4);
    }
}

TEST(HelpFile, MissingFileIsSilentWithSoundsOff) {
    SimCase c;
    // This test writes its own settings and calls Run directly. The script opens the help, leaves
    // the missing-file screen with one key and quits from the menu.
    c.Put("kvelin.ini", "0\r\n0\r\n");
    SimResult r = c.Run("key n\nkey x\nkey k\n", {"--no-cursor"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(TraceEvents(r.trace, "sound ").empty());
}

// The first run ends normally and must have removed prac.tmp. In the second the simulator makes
// the creation of that file fail, and the error report has to name it.
TEST(HelpFile, ScratchFileIsGoneAndItsFailureIsTheRunTimeErrorReport) {
    {
        SimCase c;
        HelpRun run = RunHelp(c, NumberedLines(3), "key x\n");
        EXPECT_EQ(run.result.exitCode, 0);
        EXPECT_FALSE(c.Exists("prac.tmp"));
    }
    {
        SimCase c;
        HelpRun run = RunHelp(c, NumberedLines(3), "key x\n", {"--fault", "create:prac.tmp:5"});
        EXPECT_NE(run.result.exitCode, 0);
        EXPECT_NE(run.result.exitCode, 125);
        EXPECT_NE(run.result.err.find("prac.tmp"), std::string::npos) << run.result.err;
        // The last logged step tells where the scratch file is created: while the position is
        // being written, after the viewer has already started.
        EXPECT_EQ(run.steps.back(), "Vypis pozice v Napovede");
    }
}
