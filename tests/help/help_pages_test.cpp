// Pages of the viewer: how lines fill them, the position each shows, and what the markup does on screen.
#include <gtest/gtest.h>

#include <set>

#include "support/help_fixture.h"

// Builds small help files, runs the viewer over them and then checks the pixels of its pages, its
// sounds and its run log. A body string is a script played in order, so a screenshot must stand
// before the key or click that leaves the page it is to show. A page holds up to 30 rows of text.
// The expected positions follow lines read × 65 / counted lines, rounded, where reads past the end
// count as read and lines with a '#' are not counted. The small helpers turn lists of ink pixels
// into sets or spans, so that shape and place can be compared.
static std::string Shoot(SimCase& c, const std::string& name) { return "screenshot " + c.Path(name) + "\n"; }

using Pixels = std::set<std::pair<int, int>>;

// Frees the comparison from order: Ink lists pixels row by row, while the expected sets are filled
// in another order and may meet the same pixel twice.
static Pixels PixelSet(const std::vector<std::pair<int, int>>& v) { return Pixels(v.begin(), v.end()); }

static bool HasText(const Shot& s, int row) { return !Ink(s, HelpRow(row)).empty(); }

// The start values are swapped extremes, so the first pixel replaces both. With no ink the result
// is {640, -1}, left greater than right.
static std::pair<int, int> InkSpan(const std::vector<std::pair<int, int>>& ink) {
    int left = 640, right = -1;
    for (auto [x, y] : ink) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

// The first page gives 30 × 65 / 45 = 43.3, shown as 43. The second reads the 15 lines left and 15
// times past the end, so 60 × 65 / 45 = 86.7 is shown as 87.
TEST(HelpPages, FortyFiveLinesShowTwoPagesAt43And87) {
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(45), Shoot(c, "p1.png") + "key x\n" + Shoot(c, "p2.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png")), p2 = LoadShot(c.Path("p2.png"));
    EXPECT_TRUE(HasText(p1, 1));
    EXPECT_TRUE(HasText(p1, 30));
    EXPECT_TRUE(HasText(p2, 15));
    EXPECT_FALSE(HasText(p2, 16));
    EXPECT_TRUE(SameRegion(p1, ReferencePosition(43), kPositionBox));
    EXPECT_TRUE(SameRegion(p2, ReferencePosition(87), kPositionBox));
    EXPECT_FALSE(SameRegion(p2, ReferencePosition(86), kPositionBox));  // the reference can tell them apart
    EXPECT_EQ(run.Sounds(22), 60);  // 30 lines a page, the 15 empty reads past the end included
    EXPECT_EQ(run.Sounds(77), 2);
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 2);
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
}

// The file ends exactly with the second page, so the key after that page must close the viewer and
// not bring up a third, empty one.
TEST(HelpPages, SixtyLinesShow33Then65AndNoEmptyPage) {
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(60), Shoot(c, "p1.png") + "click\n" + Shoot(c, "p2.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png")), p2 = LoadShot(c.Path("p2.png"));
    EXPECT_TRUE(SameRegion(p1, ReferencePosition(33), kPositionBox));  // 32.5, the half going up
    EXPECT_FALSE(SameRegion(p1, ReferencePosition(32), kPositionBox));
    EXPECT_TRUE(SameRegion(p2, ReferencePosition(65), kPositionBox));
    EXPECT_TRUE(HasText(p2, 30));
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 2);
    EXPECT_EQ(run.Sounds(22), 60);
}

// The 29 reads past the end count as well, so the position is 30 × 65 / 1 = 1950; it is not capped
// at 100.
TEST(HelpPages, OneLineShows1950OnItsOnlyPage) {
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(1), Shoot(c, "p1.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png"));
    EXPECT_TRUE(SameRegion(p1, ReferencePosition(1950), kPositionBox));
    EXPECT_TRUE(HasText(p1, 1));
    EXPECT_FALSE(HasText(p1, 2));
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 1);
    EXPECT_EQ(run.Sounds(22), 30);
}

TEST(HelpPages, NoCountedLineShowsHundredOnTheLastPage) {
    // Every line holds a '#': two pages, 0 % on the first, 100 % on the last.
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(40, "#radek "), Shoot(c, "p1.png") + "key x\n" + Shoot(c, "p2.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png")), p2 = LoadShot(c.Path("p2.png"));
    EXPECT_TRUE(HasText(p1, 30));
    // ReferencePosition reads at least its "#End" line, so it cannot produce a page showing 0. The
    // first page is therefore only required to show something, and not 100.
    EXPECT_TRUE(SameRegion(p2, ReferencePosition(100), kPositionBox));
    EXPECT_FALSE(SameRegion(p1, ReferencePosition(100), kPositionBox));
    EXPECT_FALSE(Ink(p1, kPositionBox).empty());
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
}

// Ten lines are left after the first page, and with none of them counted the position does not get
// to 50 before the end. The search has to stop there.
TEST(HelpPages, NoCountedLineGoToStillEnds) {
    SimCase c;
    HelpRun run = RunHelp(c, NumberedLines(40, "#radek "), "key g\nkey 5\nkey 0\nkey Enter\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.Count("Hledani radku"), 1);
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 1);  // read to the end, then closed
    EXPECT_EQ(run.Count("Uzavreni napovedy"), 1);
}

TEST(HelpPages, NearCommandsAreTextAndNotCounted) {
    // Four lines that look like "#Red" but are text: drawn green with their "#", not counted,
    // so 26 counted lines and 30 read give 75 (not 65 had they counted).
    std::string file = CrLf({"#red", "#RED", " #Red", "#Red "}) + NumberedLines(26);
    SimCase c;
    HelpRun run = RunHelp(c, file, Shoot(c, "p1.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png"));
    for (int row = 1; row <= 4; ++row) {
        auto ink = Ink(p1, HelpRow(row));
        EXPECT_FALSE(ink.empty()) << row;
        // Green pixels are a part of the ink, so equal counts mean that the whole row is green; a
        // single red pixel would make them differ.
        EXPECT_EQ(InColour(p1, HelpRow(row), kShotColour[2]).size(), ink.size()) << row;  // still green
    }
    EXPECT_TRUE(HasText(p1, 30));
    EXPECT_TRUE(SameRegion(p1, ReferencePosition(75), kPositionBox));
}

// "#End" cuts the second page off after one read, and the third starts with the line behind it.
// That third page reads five lines and then 25 times past the end, which makes its 30 ticks.
TEST(HelpPages, EndFirstOnAPageGivesAnEmptyPage) {
    std::string file = NumberedLines(30) + "#End\r\n" + NumberedLines(5, "Dalsi ");
    SimCase c;
    HelpRun run = RunHelp(c, file, "key x\n" + Shoot(c, "p2.png") + "key x\n" + Shoot(c, "p3.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p2 = LoadShot(c.Path("p2.png")), p3 = LoadShot(c.Path("p3.png"));
    for (int row = 1; row <= 30; ++row) EXPECT_FALSE(HasText(p2, row)) << row;
    EXPECT_TRUE(HasText(p3, 5));
    EXPECT_EQ(run.Sounds(22), 30 + 1 + 30);
    EXPECT_EQ(run.Count("Vypsani jedne obrazovky Napovedy"), 3);
}

// Commands take no row of their own: "Stred" and the 29 numbered lines fill the first page, 32
// lines read in all. That puts the "Druha" lines on rows 1 to 3 of the second page and "Vpravo" on
// row 4.
TEST(HelpPages, AlignmentCarriesOverPagesColourDoesNot) {
    std::string file = "Stred\r\n#Left\r\n#Yellow\r\n" + NumberedLines(29) + NumberedLines(3, "Druha ") + "#Right\r\nVpravo\r\n";
    SimCase c;
    HelpRun run = RunHelp(c, file, Shoot(c, "p1.png") + "key x\n" + Shoot(c, "p2.png") + "key x\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot p1 = LoadShot(c.Path("p1.png")), p2 = LoadShot(c.Path("p2.png"));
    auto [l1, r1] = InkSpan(Ink(p1, HelpRow(1)));  // before any alignment: centred
    EXPECT_NEAR((l1 + r1) / 2.0, 320, 3);
    auto yellow = InColour(p1, HelpRow(2), kShotColour[14]);
    ASSERT_FALSE(yellow.empty());
    // Left-aligned text starts near x = 35 and right-aligned text ends near 605, the same margin
    // on a screen 640 wide. The tolerance is there because the ink is measured, not the space a
    // letter takes.
    EXPECT_NEAR(InkSpan(yellow).first, 35, 3);
    for (int row = 1; row <= 3; ++row) {
        auto ink = Ink(p2, HelpRow(row));
        ASSERT_FALSE(ink.empty()) << row;
        EXPECT_EQ(InColour(p2, HelpRow(row), kShotColour[2]).size(), ink.size()) << "green again, row " << row;
        EXPECT_NEAR(InkSpan(ink).first, 35, 3) << "still left, row " << row;
    }
    EXPECT_NEAR(InkSpan(Ink(p2, HelpRow(4))).second, 605, 3);
}

// The same word stands on three rows, so they differ only in weight. "#Left" leads the file, which
// makes the word start at the same x at both openings. The closing "#Tucne" has no text after it
// and shows only when N opens the viewer again.
TEST(HelpPages, BoldDrawsTwiceOnePixelApartAndOutlivesTheViewer) {
    std::string file = CrLf({"#Left", "Slovo", "#Tucne", "Slovo", "#Netucne", "Slovo", "#Tucne"});
    SimCase c;
    HelpRun run = RunHelp(c, file, Shoot(c, "a.png") + "key q\nkey n\n" + Shoot(c, "b.png") + "key q\n");
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    Shot a = LoadShot(c.Path("a.png")), b = LoadShot(c.Path("b.png"));
    auto plain = Ink(a, HelpRow(1)), bold = Ink(a, HelpRow(2)), after = Ink(a, HelpRow(3));
    ASSERT_FALSE(plain.empty());
    // The bold row is the plain row and the plain row moved one pixel right, together.
    std::set<std::pair<int, int>> expected;
    // Rows are 12 pixels apart: a plain pixel at (40, 50) must appear at (40, 62) and (41, 62) in
    // the bold row, and at (40, 74) in the third row.
    for (auto [x, y] : plain) expected.insert({x, y + 12}), expected.insert({x + 1, y + 12});
    EXPECT_EQ(PixelSet(bold), expected);
    std::set<std::pair<int, int>> plainAgain;
    for (auto [x, y] : plain) plainAgain.insert({x, y + 24});
    EXPECT_EQ(PixelSet(after), plainAgain);
    // The last "#Tucne" is still in force at the next opening: its first line is bold.
    auto reopened = Ink(b, HelpRow(1));
    std::set<std::pair<int, int>> boldFirst;
    for (auto [x, y] : plain) boldFirst.insert({x, y}), boldFirst.insert({x + 1, y});
    EXPECT_EQ(PixelSet(reopened), boldFirst);
}
