// What a screen reader is told on every screen: the announcements the simulated PC traces, case by case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp852.h"
#include "ui/support/ui_case.h"

namespace {

// Runs scripted sessions of the simulated program and checks the exact text and timing of what it
// announces. Each test puts its files into a SimCase, runs a script, and has Says reduce the
// resulting trace to timed announcements. The first two are startup and the menu's opening, or the
// repair question when the settings are bad, so checks on later behaviour start at index 2.
// Expected texts are UTF-8 and must match to the letter, with " / " between the parts told
// together.
struct Say {
    double ms;
    std::string text;
};

std::vector<Say> Says(const std::string& trace) {
    std::vector<Say> out;
    // An event shorter than four characters simply compares unequal, so no length check is needed
    // before substr(4).
    for (const TraceLine& l : ParseTrace(trace))
        if (l.event.compare(0, 4, "say ") == 0) out.push_back({l.ms, l.event.substr(4)});
    return out;
}

std::string Numbered(const std::string& stem, int n) { return stem + " " + std::to_string(n); }

// A help file of plain lines "Řádek 1" to "Řádek N" (CP852).
std::string HelpLines(int n) {
    std::vector<std::string> lines;
    // The file needs CP852 bytes, while the expected announcements stay in UTF-8; both take their
    // text from Numbered, so they cannot drift apart.
    for (int i = 1; i <= n; ++i) lines.push_back(Utf8ToCp852(Numbered("Řádek", i)));
    return CrLfLines(lines);
}

// Both ends are included: Page("43 %", 1, 30) holds thirty lines. The closing prompt is part of
// the text, so a last page, which has none, cannot be built with this.
std::string Page(const std::string& position, int from, int to) {
    std::string s = "Nápověda " + position;
    for (int i = from; i <= to; ++i) s += " / " + Numbered("Řádek", i);
    return s + " / Stiskněte cokoliv pro pokračování";
}

const char* const kStartup = "Kvelinada v1.12 / Inicializuji ... / 600000B volne pameti / Detekuji mys... Nalezena!";
// Also expected on each return to the menu, from help or from a new game. Moving back to the first
// item by key tells only "Nová hra", without the title.
const char* const kMenuOpens = "Kvelinada ? / Nová hra";

struct Case {
    const char* name;
    // Sound first, then music: "0\r\n1\r\n" starts with Zvuky OFF and Hudba ON.
    const char* settings;  // kvelin.ini
    int helpLines;         // 0: no HELP.TXT
    const char* script;    // after the menu has been announced; each step ends with a screenshot
    std::vector<std::string> says;  // what is announced after the menu's opening, in order
};

// Every step waits long enough for its announcement (300 ms apart at most), and ends with the
// screenshot that shows what was announced.
const std::vector<Case> kCases = {
    {"menu_down", "0\r\n0\r\n", 0, "key Down\nwait 400\nscreenshot down.png\n", {"Počet hráčů: 1"}},
    {"menu_end_home", "0\r\n0\r\n", 0, "key End\nwait 400\nscreenshot end.png\nkey Home\nwait 400\nscreenshot home.png\n",
     {"Ukončit program", "Nová hra"}},
    {"menu_count", "0\r\n0\r\n", 0, "key Down\nwait 400\nkey Enter\nwait 400\nscreenshot two.png\n",
     {"Počet hráčů: 1", "Počet hráčů: 2"}},
    {"menu_sound_toggle", "0\r\n1\r\n", 0,
     "key Up\nwait 400\nkey Up\nwait 400\nkey Enter\nwait 400\nscreenshot music-off.png\nkey Up\nwait 400\nkey Enter\nwait 400\nscreenshot sound-on.png\n",
     {"Ukončit program", "Hudba na popředí: ON", "Hudba na popředí: OFF", "Zvuky na popředí: OFF", "Zvuky na popředí: ON"}},
    {"help_pages", "0\r\n0\r\n", 45, "key n\nwait 400\nscreenshot page1.png\nkey Space\nwait 400\nscreenshot page2.png\nkey Space\nwait 400\nscreenshot back.png\n",
     {Page("43 %", 1, 30), "Nápověda 87 % / " + Numbered("Řádek", 31) + [] {
          std::string s;
          for (int i = 32; i <= 45; ++i) s += " / " + Numbered("Řádek", i);
          return s;
      }(), kMenuOpens}},
    {"help_goto", "0\r\n0\r\n", 90, "key n\nwait 400\nkey g\nwait 400\nscreenshot goto.png\nkey 4\nwait 400\nkey 2\nwait 400\nscreenshot goto42.png\nkey Backspace\nwait 400\nscreenshot goto0.png\n",
     {Page("22 %", 1, 30), "0 %", "4 %", "42 %", "0 %"}},
    {"help_missing", "0\r\n0\r\n", 0, "key n\nwait 400\nscreenshot missing.png\nkey Space\nwait 400\n",
     {"Nenalezen soubor HELP.TXT", kMenuOpens}},
    {"new_game", "0\r\n0\r\n", 0, "key h\nwait 400\nscreenshot start.png\nkey Down\nwait 400\nscreenshot settings.png\nkey Up\nwait 400\nkey Up\nwait 400\nscreenshot back-item.png\nkey q\nwait 400\nscreenshot menu.png\n",
     {"Nová hra / START", "NASTAVENÍ / Nastavení hračů (údaje, aktivnost), jméno uvaděče ...",
      "START / Spustí zcela novou hru úplně od začátku", "ZPĚT DO MENU / Návrat zpět do hlavního menu", kMenuOpens}},
    {"quick_quit", "0\r\n0\r\n", 0, "key k\n", {"Dekuji za spusteni programu / Kvelinada?"}},
};

TEST(Announcements, EachScreenAndChangeAsTheTraceRecordsThem) {
    for (const Case& k : kCases) {
        // Names the case in a failure message. A failed ASSERT leaves the whole test, so the cases
        // after it do not run.
        SCOPED_TRACE(k.name);
        SimCase c;
        c.Put("kvelin.ini", k.settings);
        if (k.helpLines > 0) c.Put("HELP.TXT", HelpLines(k.helpLines));
        // The wait lets startup and the menu be told before the case's first key.
        SimResult r = c.Run(std::string("wait 2500\n") + k.script);
        // Quitting gives 0; a script that runs out with the program still on a screen gives 125.
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 125) << r.err;
        std::vector<Say> says = Says(r.trace);
        ASSERT_GE(says.size(), 2u);
        EXPECT_EQ(says[0].text, kStartup);
        EXPECT_EQ(says[1].text, kMenuOpens);
        std::vector<std::string> after;
        for (size_t i = 2; i < says.size(); ++i) after.push_back(says[i].text);
        // Whole lists are compared, so an extra, repeated or misplaced announcement fails as
        // surely as a missing one.
        EXPECT_EQ(after, k.says);
    }
}

}  // namespace

namespace {

TEST(Announcements, CreditsTellEachLineOnceAsItScrollsIn) {
    SimCase c;
    PutSettings(c, 0, 0);
    c.Put("credits.tex", CrLfLines({"Titulky", "Autor", "", Utf8ToCp852("Druhý díl"), "Konec"}));
    // Five lines take ceil((466 + 22 * 5) / 5) + 1 = 117 passes, about two seconds at one frame
    // each, so the wait outlasts the scroll.
    SimResult r = c.Run("wait 2500\nkey End\nwait 400\nkey Enter\nwait 6000\nscreenshot credits.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Joined into one string, so a line is found whether it was told alone or together with
    // others.
    std::string told;
    for (const Say& s : Says(r.trace)) told += s.text + " / ";
    for (const char* line : {"Titulky", "Autor", "Druhý díl", "Konec",
                             "Pro zrušení titulků a návrat do operačního systému stiskněte Enter, Esc nebo Mezerník"}) {
        const size_t at = told.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        // If the line was never found, at + 1 wraps to 0 and this search fails too, leaving only
        // the check above to report it.
        EXPECT_EQ(told.find(line, at + 1), std::string::npos) << line << " is told once: " << told;
    }
    EXPECT_LT(told.find("Titulky"), told.find("Konec"));
    std::vector<Say> says = Says(r.trace);
    ASSERT_GE(says.size(), 1u);
    EXPECT_EQ(says.back().text, "Dekuji za spusteni programu / Kvelinada?") << "the farewell, as the end comes";
}

TEST(Announcements, RepairQuestionIsToldAsTheTextScreenShowsIt) {
    SimCase c;
    // The 7 is not a valid switch value, so the question comes before the menu; the script's "a"
    // answers it.
    c.Put("kvelin.ini", "7\r\n0\r\n");
    SimResult r = c.Run("wait 2500\nscreenshot question.png\nkey a\nwait 400\n");
    ASSERT_EQ(r.exitCode, 125) << r.err;
    std::vector<Say> says = Says(r.trace);
    ASSERT_EQ(says.size(), 3u);
    EXPECT_EQ(says[1].text, "Soubor INI obsahuje nespravne zadane polozky / Opravit polozku[y] na 0?   A/N");
    EXPECT_EQ(says[2].text, kMenuOpens);
}

// A pad's held Down repeats 10.9 times a second: the highlight is told at most every 300 ms
// while it runs, and where it stopped once it has stopped.
TEST(Announcements, HeldDownIsToldAtMostEveryGapAndWhereItStops) {
    SimCase c;
    PutSettings(c, 0, 0);
    // The last wait leaves time for the resting item to be told after the release.
    SimResult r = c.Run("pad connect\nwait 2500\npad press Down\nwait 2000\npad release Down\nwait 1000\nscreenshot stopped.png\n");
    ASSERT_EQ(r.exitCode, 125) << r.err;
    const int downs = static_cast<int>(TraceEvents(r.trace, "key 80").size());
    // Fifteen steps, were each one told, would break the limit of 8 below, so the run really tests
    // the spacing.
    ASSERT_GE(downs, 15);
    std::vector<Say> says = Says(r.trace);
    ASSERT_GE(says.size(), 3u);
    const std::vector<Say> held(says.begin() + 2, says.end());
    // 2000 / 300 is 6 in whole numbers; the 2 spare leave room for the first announcement and the
    // one after the stop.
    EXPECT_LE(held.size(), 2000u / 300 + 2) << "at most one every 300 ms";
    for (size_t i = 1; i < says.size(); ++i) EXPECT_GE(says[i].ms - says[i - 1].ms, 300.0) << says[i].text;
    const char* const items[] = {"Nová hra", "Počet hráčů: 1", "Nápověda", "Zvuky na popředí: OFF",
                                 "Hudba na popředí: OFF", "Ukončit program"};
    // The highlight starts on item 0 and wraps after six: 21 steps give 21 % 6 = 3, the sound
    // switch. No Enter is pressed, so the count stays 1 and both switches OFF.
    EXPECT_EQ(held.back().text, items[downs % 6]) << downs << " steps down";
}

}  // namespace
