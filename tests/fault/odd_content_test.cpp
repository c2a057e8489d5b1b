// Odd and outsized contents: long lines, NUL and Ctrl+Z bytes, CR-only and LF-only files, a help
// file of a million lines, long credits, a flood of keys and a button held for an hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace {

const std::string kGoodIni = "1\r\n0\r\n";

// The end that every normal run must reach.
void ExpectNormalEnd(const SimCase& c, const SimResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.err << U8(r.out);
    const std::string log = c.Get("kvelin.log");
    EXPECT_EQ(LogFault(log), "");
    EXPECT_EQ(OpenStep(log), "Konec programu ...");
    EXPECT_TRUE(TwoValidLines(c.Get("kvelin.ini"))) << c.Get("kvelin.ini");
    EXPECT_TRUE(Leftovers(c).empty());
}

// A `pixel` action for every point of two strips through the first help row.
std::string FirstRowPixels() {
    std::string s;
    for (int y : {47, 50, 53})
        for (int x = 100; x <= 540; ++x) s += "pixel " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return s;
}

}  // namespace

TEST(OddContent, SettingsFilesOfOddShapesAreReadByTheLineRules) {
    struct Case {
        const char* what;
        std::string ini;
        bool dialog;          // the repair question comes up (answered with A)
        std::string iniAfter;
    };
    // The quick quit saves the settings, so the file always ends as two CR LF lines.
    const std::vector<Case> cases = {
        {"CR only", "1\r0\r", false, "1\r\n0\r\n"},
        {"LF only", "1\n0\n", true, "0\r\n0\r\n"},
        {"Ctrl+Z after the second line", "0\r\n1\r\n\x1a" "garbage", false, "0\r\n1\r\n"},
        // The Ctrl+Z ends the text: the first line is "1" and the second is empty.
        {"Ctrl+Z inside the first line", "1\x1a\r\n0\r\n", true, "1\r\n0\r\n"},
        {"NUL bytes", std::string("1\r\n\0\r\n", 5), true, "1\r\n0\r\n"},
        {"a line of 5000 characters", "1" + std::string(5000, '1') + "\r\n1\r\n", true, "0\r\n1\r\n"},
        {"a first line of exactly 255 characters and more lines", std::string(255, 'x') + "\r\n1\r\n1\r\n", true,
         "0\r\n1\r\n"},
        {"many megabytes after two good lines", "0\r\n0\r\n" + std::string(8 << 20, 'z'), false, "0\r\n0\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SimCase c;
        c.Put("kvelin.ini", k.ini);
        SimResult r = c.Run((k.dialog ? "key a\n" : "") + kQuit);
        ExpectNormalEnd(c, r);
        EXPECT_EQ(c.Get("kvelin.ini"), k.iniAfter);
        const std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
        const bool asked = std::find(steps.begin(), steps.end(), "Osetrovani spatneho INI souboru") != steps.end();
        EXPECT_EQ(asked, k.dialog);
    }
}

TEST(OddContent, HighScoreFilesOfOddShapes) {
    struct Case {
        const char* what;
        std::string bytes;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"5000 digits without a comma", std::string(5000, '7'), 1},
        {"28 digits, a comma and megabytes", std::string(28, '9') + "," + std::string(4 << 20, 'x'), 0},
        {"a NUL first", std::string("\0" "12,", 4), 1},
        {"Ctrl+Z first", "\x1a" "12,", 1},
        {"LF only after the field", "12,\n", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SimCase c;
        c.Put("kvelin.ini", kGoodIni);
        c.Put("record.dat", k.bytes);
        SimResult r = c.Run(kQuit);
        if (k.exitCode == 0) {
            ExpectNormalEnd(c, r);
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.out.find("Chyba! Soubor s rekordy obsahuje data v neplatne syntaxi!!!"), std::string::npos);
            EXPECT_EQ(LogFault(c.Get("kvelin.log")), "");
            EXPECT_EQ(OpenStep(c.Get("kvelin.log")), "Soubor s rekordy je chybny");
        }
        EXPECT_EQ(c.Get("record.dat"), k.bytes) << "reading never changes the file";
        EXPECT_TRUE(TwoValidLines(c.Get("kvelin.ini")));
    }
}

TEST(OddContent, HelpFilesOfOddShapesArePagedToTheEnd) {
    struct Case {
        const char* what;
        std::string help;
    };
    const std::vector<Case> cases = {
        {"a line of 10000 characters", std::string(10000, 'W') + "\r\nKonec\r\n"},
        {"LF only", Lines(1, std::string(200, 'a') + "\n" + std::string(200, 'b') + "\n#End\n")},
        {"CR only", "Jedna\rDva\r#Left\rTri\r"},
        {"NUL bytes", std::string("A\0B\r\n\0\r\n#Red\0\r\n", 13)},
        {"Ctrl+Z in the middle", "Prvni\r\n\x1a" "Skryty text\r\n"},
        {"markup only", Lines(100, "#Tucne") + Lines(100, "#End")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SimCase c;
        c.Put("kvelin.ini", kGoodIni);
        c.Put("HELP.TXT", k.help);
        // Any number of pages: one key a page, then the viewer's Q.
        std::string script = "key n\n";
        for (int i = 0; i < 8; ++i) script += "key Space\n";
        SimResult r = c.Run(script + "key q\n" + kQuit);
        ExpectNormalEnd(c, r);
        EXPECT_EQ(c.Get("HELP.TXT"), k.help);
    }
}

// A million counted lines: a go-to search to 50 (the keys 5 and 0) stops exactly where 65 x read / counted first
// reaches 50, after line 769 231, so the next page begins with line 769 232.
TEST(OddContent, AMillionLineHelpFileGoesToTheExactLine) {
    auto line = [](int i) { return "Radek cislo " + std::to_string(i) + " s textem"; };
    std::string all, tail;
    for (int i = 1; i <= 1000000; ++i) {
        all += line(i) + "\r\n";
        if (i > 769231) tail += line(i) + "\r\n";
    }
    SimCase big, shorter;
    for (SimCase* c : {&big, &shorter}) c->Put("kvelin.ini", kGoodIni);
    big.Put("HELP.TXT", all);
    shorter.Put("HELP.TXT", tail);
    SimResult searched = big.Run("key n\nkey g\nkey 5\nkey 0\nkey Enter\n" + FirstRowPixels() + "key q\n" + kQuit);
    SimResult direct = shorter.Run("key n\n" + FirstRowPixels() + "key q\n" + kQuit);
    ExpectNormalEnd(big, searched);
    ExpectNormalEnd(shorter, direct);
    const std::vector<std::string> a = TraceEvents(searched.trace, "pixel"), b = TraceEvents(direct.trace, "pixel");
    ASSERT_EQ(a.size(), 3u * 441u);
    EXPECT_TRUE(a == b) << "the page after the search is not the one that starts with line 769232";
    int ink = 0;
    for (const std::string& p : a) ink += p.substr(p.rfind(' ') + 1) != "0" && p.substr(p.rfind(' ') + 1) != "8";
    EXPECT_GT(ink, 0) << "the strips do cross the row's text";

    // Going to the end reads the whole file and closes the viewer with no further page.
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    c.Put("HELP.TXT", all);
    SimResult r = c.Run("key n\nkey g\nkey 1\nkey 0\nkey 0\nkey Enter\n" + kQuit);
    ExpectNormalEnd(c, r);
    std::vector<std::string> steps = LogSteps(c.Get("kvelin.log"));
    int pages = 0;
    for (const std::string& s : steps) pages += s == "Cekani na stisk klavesy";
    EXPECT_EQ(pages, 1);
}

TEST(OddContent, SeventyThousandCreditLinesScrollUntilStopped) {
    SimCase c;
    c.Put("kvelin.ini", kGoodIni);
    c.Put("credits.tex", Lines(70000, "Clovek, ktery pomahal"));
    SimResult r = c.Run("key End\nkey Enter\nwait 2000\nkey Enter\n");
    ExpectNormalEnd(c, r);
    EXPECT_GT(TraceEvents(r.trace, "frame").size(), 10u) << "the scroller ran until the key";
}

TEST(OddContent, TenThousandQueuedKeysAndAnHourOfHeldButton) {
    {
        SimCase c;
        c.Put("kvelin.ini", kGoodIni);
        std::string flood = "code";
        for (int i = 0; i < 10000; ++i) flood += " 120";
        SimResult r = c.Run(flood + "\n" + kQuit);
        ExpectNormalEnd(c, r);
    }
    {
        // Held outside the items: a click tone and a repaint at every repeat, for an hour.
        SimCase c;
        c.Put("kvelin.ini", "0\r\n0\r\n");
        SimResult r = c.Run("mouse 20 20\nhold 3600000\n" + kQuit, {"--max-time", "4000000"});
        ExpectNormalEnd(c, r);
        EXPECT_GT(TraceEvents(r.trace, "frame").size(), 3600u * 7) << "about eight repeats a second";
        EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
    }
}
