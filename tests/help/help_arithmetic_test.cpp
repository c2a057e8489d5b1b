// The position arithmetic, its three-character field, the percentage entry and the command matching.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "help/help_goto.h"
#include "help/help_markup.h"
#include "help/help_position.h"

// One row of the table below: the position is 65 x read / counted, so 30 read and 45 counted give
// 1950 / 45 = 43.33, shown as 43.
struct PercentCase {
    int64_t read, counted;
    int64_t shown;
};

// The rows sit on and around the halves, where truncation, rounding to even or an inexact fraction
// would show a different number. Results above 100 are expected too: 30 read against 1 counted is
// 1950.
TEST(HelpPosition, RoundsTheExactQuotientHalfUp) {
    const PercentCase cases[] = {
        {30, 45, 43},    // 43.33
        {60, 45, 87},    // 86.67
        {30, 60, 33},    // 32.5: the half goes up
        {60, 60, 65},
        {30, 1, 1950},
        {1, 10, 7},      // 6.5
        {90, 130, 45},   // 45.0 exactly
        {3, 2, 98},      // 97.5
        {1, 130, 1},     // exactly 0.5
        {0, 7, 0},
        {32, 160, 13},   // 13.0 from a quotient a binary fraction cannot hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPercentRounded(c.read, c.counted, false), c.shown)
            << c.read << " read, " << c.counted << " counted";
}

TEST(HelpPosition, CompareWithTargetIsExact) {
    // 65 x 20 / 13 is exactly 100: not below 100, but below 101.
    EXPECT_FALSE(HelpPercentBelow(20, 13, false, 100));
    EXPECT_TRUE(HelpPercentBelow(20, 13, false, 101));
    EXPECT_FALSE(HelpPercentBelow(19, 13, false, 95));  // exactly 95
    // 650 / 7 is 92.86, which is displayed as 93 yet still counts as below 93: the comparison must
    // use the exact quotient, not the rounded one.
    EXPECT_TRUE(HelpPercentBelow(10, 7, false, 93));    // 92.86
    EXPECT_FALSE(HelpPercentBelow(10, 7, false, 92));
    // The comparison is strict, so a position of 0 is not below a target of 0.
    EXPECT_FALSE(HelpPercentBelow(0, 5, false, 0));
}

// With nothing counted there is no quotient to form, so the last argument, true at the end of the
// file, decides between 0 and 100.
TEST(HelpPosition, NoCountedLineShowsZeroUntilTheEndThenHundred) {
    EXPECT_EQ(HelpPercentRounded(30, 0, false), 0);
    EXPECT_EQ(HelpPercentRounded(30, 0, true), 100);
    // The go-to search stops at the end of the file whatever it asked for.
    EXPECT_TRUE(HelpPercentBelow(30, 0, false, 1));
    // At the end the position is 100, the highest target ParsePercent gives, so no target can keep
    // a search going.
    EXPECT_FALSE(HelpPercentBelow(31, 0, true, 100));
    EXPECT_FALSE(HelpPercentBelow(30, 0, false, 0));
}

// 65 x 2147483647 is 139586437055, far beyond 32 bits, so the product has to be formed in 64 bits.
// The last case is exactly 65 / 2 and must still round up to 33.
TEST(HelpPosition, HugeCountsNeitherOverflowNorLoseTheHalf) {
    const int64_t big = 2147483647;  // the largest line counter
    EXPECT_EQ(HelpPercentRounded(big, big, false), 65);
    EXPECT_EQ(HelpPercentRounded(big, 1, false), 65 * big);
    EXPECT_EQ(HelpPercentRounded(1, big, false), 0);
    EXPECT_EQ(HelpPercentRounded(big - 1, 2 * (big - 1), false), 33);  // 32.5
}

// Three is a minimum width: short numbers get blanks in front, and four digits such as 2080 are
// kept whole rather than cut.
TEST(HelpPosition, FieldOfThreeCharactersRightAligned) {
    const std::pair<int64_t, const char*> cases[] = {
        {7, "  7"}, {42, " 42"}, {100, "100"}, {2080, "2080"}, {0, "  0"}, {1950, "1950"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(FormatHelpPercent(n), text);
}

TEST(HelpGoTo, ParsePercentIsTheDecimalValueCappedAtHundred) {
    noLog = true;  // no run log is open here
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"7", 7}, {"42", 42}, {"99", 99}, {"100", 100}, {"500", 100}, {"999", 100}, {"105", 100},
        {"10", 10}, {"250", 100},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParsePercent(text), value) << text;
    // noLog is a global that the other tests in this binary share, so it is put back.
    noLog = false;
}

TEST(HelpMarkup, CommandsMatchInFullAndCaseSensitively) {
    const char* commands[] = {"#Red", "#Blue", "#Left", "#Center", "#Right",
                              "#End", "#Yellow", "#Normal", "#Tucne", "#Netucne"};
    for (const char* c : commands) {
        // Must be an ASSERT, because the next line dereferences the result.
        ASSERT_NE(FindHelpCommand(c), nullptr) << c;
        EXPECT_EQ(FindHelpCommand(c)->line, c);
    }
    // Near misses: wrong case, a blank before or after, an extra letter, no hash, a hash alone,
    // nothing at all, and an accented spelling.
    const char* texts[] = {"#red", "#RED", " #Red", "#Red ", "#Redx", "Red", "#", "", "#end", "#Tučně"};
    for (const char* t : texts) EXPECT_EQ(FindHelpCommand(t), nullptr) << t;
    EXPECT_EQ(FindHelpCommand("#Red")->value, 13);
    EXPECT_EQ(FindHelpCommand("#Normal")->value, 2);
}

// A hash anywhere in the line excludes it, whether or not it begins a known command; an empty line
// does count.
TEST(HelpMarkup, CountedLinesHoldNoHash) {
    EXPECT_TRUE(IsCountedHelpLine(""));
    EXPECT_TRUE(IsCountedHelpLine("obycejny radek"));
    EXPECT_FALSE(IsCountedHelpLine("#Left"));
    EXPECT_FALSE(IsCountedHelpLine("cislo #5 uprostred"));
    EXPECT_FALSE(IsCountedHelpLine("konec #"));
}
