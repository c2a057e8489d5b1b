// The console: writes reach the backend's console and the text screen; the terminal's translation.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/cp852.h"
#include "platform/host/terminal.h"
#include "platform/sim/sim.h"
#include "platform/console/textscreen.h"

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimResetForTests();
        TextScreenClear();
        TextScreenSetAttr(7);
    }
    static std::string Row(int row, int cols) {
        std::string s;
        for (int c = 0; c < cols; ++c) s += static_cast<char>(TextScreenChar(c, row));
        return s;
    }
};

TEST_F(ConsoleTest, WritesReachTheConsoleAndTheTextScreen) {
    ::testing::internal::CaptureStdout();
    ConWriteLn();
    ConWrite("Kvelinada v");
    ConWrite(1L);
    ConWriteLn(".12");
    ConWrite(600000L);
    ConWriteLn("B volne pameti");
    ConWriteLn(-7L);
    ConWrite(std::string("Nápověda"_cp));
    std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "\r\nKvelinada v1.12\r\n600000B volne pameti\r\n-7\r\n" + std::string("N\xa0pov\xd8" "da"));
    EXPECT_EQ(Row(0, 3), "   ");
    EXPECT_EQ(Row(1, 15), "Kvelinada v1.12");
    EXPECT_EQ(Row(2, 20), "600000B volne pameti");
    EXPECT_EQ(Row(3, 2), "-7");
    EXPECT_EQ(Row(4, 8), "N\xa0pov\xd8" "da");
    EXPECT_EQ(TextScreenCursorRow(), 4);
    EXPECT_EQ(TextScreenCursorCol(), 8);
}

TEST_F(ConsoleTest, ColourAndClearReachBoth) {
    ::testing::internal::CaptureStdout();
    TextColor(4);
    ConWrite("!!!");
    TextColor(7 + 128);
    ConWrite("b");
    // Only the foreground and the blink bit belong to the colour.
    TextColor(0x7F);
    ConWrite("c");
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(TextScreenAttr(0, 0), 4);
    EXPECT_EQ(TextScreenAttr(3, 0), 135);
    EXPECT_EQ(TextScreenAttr(4, 0), 15);
    std::string trace = SimTraceText();
    EXPECT_NE(trace.find("textcolor 4\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("textcolor 135\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("textcolor 15\n"), std::string::npos) << trace;

    ClrScr();
    EXPECT_EQ(TextScreenChar(0, 0), ' ');
    EXPECT_EQ(TextScreenCursorCol(), 0);
    EXPECT_EQ(TextScreenCursorRow(), 0);
    EXPECT_NE(SimTraceText().find("clrscr\n"), std::string::npos);
}

TEST(TerminalTest, TextOnATerminalAndElsewhere) {
    struct TextCase {
        std::string cp852;
        std::string onTerminal;  // UTF-8
    };
    for (const TextCase& tc : {
             TextCase{"Kvelinada\r\n", "Kvelinada\r\n"},
             {std::string("Nápověda ■"_cp), "Nápověda ■"},
             {"a\bb", "a\bb"},
             // Control bytes never reach the terminal as such: no escapes, no bell.
             {"\x1b[2J", "←[2J"},
             {"\x07tab\there", "tab○here"},
             {std::string("\x7f\x01", 2), "⌂☺"},
         }) {
        SCOPED_TRACE(tc.onTerminal);
        EXPECT_EQ(TerminalText(tc.cp852, "UTF-8"), tc.onTerminal);
        // Into a file or a pipe the bytes go unchanged.
        EXPECT_EQ(TerminalText(tc.cp852, ""), tc.cp852);
    }
}

// A terminal whose locale is not UTF-8 gets what it can show: its own code page where that has
// the letter, the letter without its accent where it has not, never bytes it would misread.
TEST(TerminalTest, TextInTheLocalesOwnEncoding) {
    const std::string czech = std::string("Příliš žluťoučký kůň úpěl ďábelské ódy ■ «»"_cp);
    struct EncodingCase {
        const char* codeset;
        std::string shown;
    };
    for (const EncodingCase& ec : {
             EncodingCase{"ANSI_X3.4-1968", "Prilis zlutoucky kun upel dabelske ody # <<>>"},
             // Latin-2 has the Czech letters, not the block or the guillemets.
             {"ISO-8859-2", "P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1" "belsk\xe9 \xf3" "dy # <<>>"},
             {"utf8", "Příliš žluťoučký kůň úpěl ďábelské ódy ■ «»"},
         }) {
        SCOPED_TRACE(ec.codeset);
        EXPECT_EQ(TerminalText(czech, ec.codeset), ec.shown);
    }
    // Control bytes stay harmless where their glyphs cannot be shown.
    EXPECT_EQ(TerminalText("\x1b[2J\x07", "ANSI_X3.4-1968"), "?[2J");
}

TEST(TerminalTest, DosColoursAsSgrCodes) {
    struct ColourCase {
        int attr;
        const char* sgr;
    };
    for (ColourCase cc : {ColourCase{7, "\x1b[0m"},  // the terminal's own colours
                          {7 + 128, "\x1b[0;5m"},
                          {0, "\x1b[0;30m"},
                          {1, "\x1b[0;34m"},
                          {4, "\x1b[0;31m"},
                          {4 + 128, "\x1b[0;5;31m"},
                          {6, "\x1b[0;33m"},
                          {8, "\x1b[0;90m"},
                          {12, "\x1b[0;91m"},
                          {14, "\x1b[0;93m"},
                          {15, "\x1b[0;97m"}}) {
        SCOPED_TRACE(cc.attr);
        EXPECT_EQ(TerminalColorCode(cc.attr), cc.sgr);
    }
}

}  // namespace
