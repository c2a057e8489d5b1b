// What is on the screen as text, and what is announced of it: the graphics library's texts as drawn, wiped and painted over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/textscreen.h"
#include "platform/graph/font_ink.h"
#include "platform/reader.h"
#include "platform/reader/announcements.h"
#include "platform/reader/screen_text.h"
#include "platform/sim/sim.h"
#include "support/sim_run.h"

namespace {

using ScreenTextTest = FontPageTest;

std::vector<std::string> Texts(bool graphics = true) {
    std::vector<std::string> out;
    for (const ScreenText& t : ScreenTexts(graphics)) out.push_back(t.text);
    return out;
}

std::vector<std::string> Says() {
    std::vector<std::string> out;
    for (const std::string& e : TraceEvents(SimTraceText(), "say ")) out.push_back(e.substr(4));
    return out;
}

TEST_F(ScreenTextTest, BoldAndShadowedTextsAreOneAndBlackWipesThem) {
    SetTextStyle(EuroFont, 0, 1);
    SetTextJustify(LeftText, CenterTextV);
    OutTextXY(100, 240, "Hra");
    OutTextXY(101, 240, "Hra");
    SetColor(4);
    OutTextXY(100, 239, "Hra");
    ASSERT_EQ(Texts(), std::vector<std::string>{"Hra"});
    // The box holds the ink of the text.
    const ScreenText t = ScreenTexts(true)[0];
    Ink ink = PageInk();
    EXPECT_NEAR(t.x1, ink.minX, 3);
    EXPECT_NEAR(t.x2, ink.maxX, 3);
    EXPECT_LE(t.y1, ink.minY + 2);
    EXPECT_GE(t.y2, ink.maxY - 6);
    // Another text drawn in black leaves it; the same text in black wipes it.
    SetColor(0);
    OutTextXY(100, 240, "Jiny");
    EXPECT_EQ(Texts().size(), 1u);
    OutTextXY(100, 240, "Hra");
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ScreenTextTest, FillsClearsAndClippingDecideWhatIsSeen) {
    SetTextStyle(SmallFont, 0, 5);
    SetTextJustify(CenterText, CenterTextV);
    OutTextXY(320, 100, "Nahore");
    OutTextXY(320, 240, "Uprostred");
    // A bar over the middle of one takes it; one that only touches the other's edge does not.
    SetFillStyle(SolidFill, 8);
    Bar(260, 210, 390, 270);
    Bar(0, 80, 300, 96);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Nahore"});
    ClearDevice();
    EXPECT_TRUE(Texts().empty());
    // Drawn into a column: a text whose middle the viewport clips away is not seen.
    SetViewPort(150, 1, 489, 444, true);
    OutTextXY(170, 470, "Pod sloupcem");
    OutTextXY(170, 200, "Ve sloupci");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Ve sloupci"});
    ClearViewPort();
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ScreenTextTest, LinesReadFromTheTopAndTheHighlightHoldsItsTexts) {
    SetTextJustify(LeftText, CenterTextV);
    SetTextStyle(SimplexFont, 0, 4);
    OutTextXY(400, 240, "1");
    SetTextStyle(EuroFont, 0, 1);
    OutTextXY(100, 240, "Pocet");
    OutTextXY(100, 200, "Nová hra");
    MarkHighlight(90, 228, 455, 267);
    std::vector<ScreenText> t = ScreenTexts(true);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "Nová hra");
    EXPECT_FALSE(t[0].highlighted);
    EXPECT_EQ(t[1].text, "Pocet");
    EXPECT_EQ(t[2].text, "1");
    EXPECT_EQ(t[1].line, t[2].line) << "label and value share their line";
    EXPECT_NE(t[0].line, t[1].line);
    EXPECT_TRUE(t[1].highlighted && t[2].highlighted);
    // A fill over part of the highlight leaves it; one over all of it takes it.
    SetFillStyle(SolidFill, 0);
    Bar(90, 228, 200, 250);
    EXPECT_TRUE(ScreenTexts(true).back().highlighted);
    Bar(0, 0, 639, 479);
    MarkHighlight(90, 228, 455, 267);
    Bar(80, 220, 460, 270);
    SetTextStyle(EuroFont, 0, 1);
    OutTextXY(100, 240, "Pocet");
    EXPECT_FALSE(ScreenTexts(true)[0].highlighted);
}

TEST_F(ScreenTextTest, TheTextScreenIsReadRowByRow) {
    TextScreenClear();
    TextScreenWrite("  Prvni radek  \r\n\r\nTreti\r\n");
    std::vector<ScreenText> rows = ScreenTexts(false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Prvni radek");
    EXPECT_EQ(rows[0].x1, 16);
    EXPECT_EQ(rows[0].y1, 0);
    EXPECT_EQ(rows[1].text, "Treti");
    EXPECT_EQ(rows[1].y1, 32);
}

// What is said: the highlighted item when it moves or its value changes, new lines whole, and
// nothing twice; a change that comes too soon is held back until its time.
TEST_F(ScreenTextTest, AnnouncementsFollowTheHighlightAndHoldBackWhatComesTooSoon) {
    SetTextJustify(LeftText, CenterTextV);
    SetTextStyle(EuroFont, 0, 1);
    OutTextXY(200, 20, "Titul");
    OutTextXY(100, 100, "Prvni");
    OutTextXY(100, 140, "Druhy");
    OutTextXY(400, 140, "OFF");
    MarkHighlight(90, 90, 455, 120);
    ReaderTurn(true, 1000000);
    EXPECT_EQ(Says(), std::vector<std::string>{"Titul / Prvni"}) << "a screen opens: its title and its item";
    ReaderTurn(true, 2000000);
    EXPECT_EQ(Says().size(), 1u) << "nothing changed, nothing said";
    MarkHighlight(90, 130, 455, 160);
    ReaderTurn(true, 3000000);
    EXPECT_EQ(Says().back(), "Druhy: OFF");
    SetColor(0);
    OutTextXY(400, 140, "OFF");
    SetColor(15);
    OutTextXY(400, 140, "ON");
    ReaderTurn(true, 3100000);
    EXPECT_EQ(Says().size(), 2u) << "held back: 300 ms have not passed";
    EXPECT_EQ(ReaderDueUs(), 3300000u);
    ReaderTurn(true, 3300000);
    EXPECT_EQ(Says().back(), "Druhy: ON");
    EXPECT_EQ(ReaderDueUs(), ~0ull);
    // A text that appears outside the highlight is told by its line.
    OutTextXY(100, 300, "Novy radek");
    ReaderTurn(true, 4000000);
    EXPECT_EQ(Says().back(), "Novy radek");
}

TEST_F(ScreenTextTest, ScrollingLinesAreToldOnce) {
    SetTextJustify(CenterText, CenterTextV);
    SetTextStyle(SansSerifFont, 0, 1);
    SetViewPort(150, 1, 489, 444, true);
    for (int pass = 0; pass < 40; ++pass) {
        ClearViewPort();
        const int y = 430 - 5 * pass;
        OutTextXY(170, y, "Jedna");
        OutTextXY(170, y + 22, "Dva");
        ReaderTurn(true, 10000000 + pass * 400000);
    }
    EXPECT_EQ(Says(), (std::vector<std::string>{"Jedna", "Dva"}));
}

}  // namespace
