// A whole run through the menus: the run log's order across three passes of the main cycle,
// and the game record that each pass leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp852.h"
#include "ui/support/ui_case.h"

namespace {

using Steps = std::vector<std::string>;

void Add(Steps& to, const Steps& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST(MainCycle, LogOrderOfThreePassesEndingInTheFullQuit) {
    SimCase c;
    PutSettings(c, 0, 0);
    c.Put("record.dat", "0");
    c.Put("credits.tex", "Konec\r\n");
    SimResult r = c.Run(
        // pass 1: three players, new game, an arrow, q
        "key Down\nkey Enter\nkey Enter\nkey H\nkey Down\nkey q\n"
        // pass 2: one more player, new game, Q
        "key Down\nkey Enter\nkey h\nkey Q\n"
        // pass 3: the full quit, the credits stopped at once
        "key End\ncode 13 27\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const Steps menuPass = {"Zjistuje se pritomnost souboru s rekordy", "Ziskava se maximalni SCORE",
                            "Nakresleni menu pozadi"};
    const Steps load = {"Probiha kontrola konfiguracniho souboru", "Kontrola polozek v INI souboru",
                        "Cteni polozek z INI souboru"};
    const Steps save = {"Probiha kontrola konfiguracniho souboru", "Probiha zapis do INI souboru (Zvuky)",
                        "Probiha zapis do INI souboru (Hudba)", "Kontrola polozek v INI souboru",
                        "Cteni polozek z INI souboru"};
    auto menuStart = [&](Steps& s, int passes) {
        s.push_back("Spusteni hlavniho menu");
        s.push_back("Zobrazuje se text hlavniho menu");
        for (int i = 0; i < passes; ++i) Add(s, menuPass);
    };
    auto newGame = [&](Steps& s, const Steps& inside) {
        s.push_back("Zapis konfigurace");
        Add(s, save);
        Add(s, {"Zahajeni protokolovani hry", "Zapis poctu hracu do Zaznamu", "Vstup do menu Nova hra",
                "Vytvari se lemovani menu Nova hra", "Kresli se pozadi a polozky pro menu Nova hra"});
        Add(s, inside);
        Add(s, {"Navrat z menu...", "Navrat z menu Nova hra"});
    };

    Steps want = {"Cteni konfigurace"};
    Add(want, load);
    want.push_back("Zobrazeni loga");
    menuStart(want, 4);  // first drawing, then after Down, Enter and Enter
    newGame(want, {"Zjistuje se stisknute tlacitko"});
    want.push_back("Cteni konfigurace");
    Add(want, load);
    menuStart(want, 3);
    newGame(want, {});
    want.push_back("Cteni konfigurace");
    Add(want, load);
    menuStart(want, 2);  // first drawing, then after End
    Add(want, {"Zobrazuji se titulky", "Titulky jsou ukonceny", "Vypnuti grafiky"});
    Add(want, save);
    want.push_back("Konec programu ...");

    Steps got = CaseLogSteps(c);
    int first = FindStep(got, "Cteni konfigurace");
    ASSERT_NE(first, -1);
    EXPECT_EQ(Steps(got.begin() + first, got.end()), want);

    // The record holds the last pass only: four players, and the quit line.
    EXPECT_EQ(c.Get("zaznam.spk"),
              std::string("# Hru začali hrát 4 hráči (dalších 6 ovládá počítač)\r\n"
                          "# Hlavní hráč ukončil hru bez jejího započetí !\r\n"_cp));
}

}  // namespace
