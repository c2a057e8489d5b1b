// kvelin --help and --version: answered before the program starts, so no file is read or written.
#include <cstdio>
#include <string>

#include "platform/cp852.h"
#include "platform/host/terminal.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr std::string_view kUsage =
    "Kvelinada 1.12 - vědomostní hra\n"
    "\n"
    "Použití: kvelin [/nolog] [/nomouse]\n"
    "         kvelin --help | --version\n"
    "\n"
    "Přepínače (jen jako první nebo druhý argument, přesně takto):\n"
    "  /nolog     bez protokolu kvelin.log a bez kontroly adresáře programu\n"
    "  /nomouse   bez myši\n"
    "\n"
    "Klávesy:\n"
    "  hlavní menu   šipky nahoru a dolů, Home, End, Enter; H nová hra,\n"
    "                N nápověda, K rychlý konec, Ctrl+R vynuluje HiScore\n"
    "  nápověda      libovolná klávesa další strana, G skok na procenta, Q konec\n"
    "  menu Nová hra šipky nahoru a dolů, Q návrat\n"
    "  titulky       Enter, Esc nebo mezerník je zastaví\n"
    "  okno          Alt+Enter celá obrazovka, Print Screen nebo F12 uloží\n"
    "                snimekNNN.png\n"
    "\n"
    "Soubory v adresáři hry:\n"
    "  kvelin.ini   nastavení: dva řádky 0 nebo 1 (zvuky, hudba)\n"
    "  record.dat   nejlepší skóre\n"
    "  zaznam.spk   záznam poslední hry\n"
    "  kvelin.log   protokol běhu, nový při každém spuštění\n"
    "  HELP.TXT     text nápovědy, credits.tex  titulky (obojí v kódování 852)\n"
    "  kvelin       program sám: bez /nolog se musí spouštět z adresáře, kde leží\n"_cp;

}  // namespace

// Only as the sole argument: after the switches, --help is an argument like any other, which
// the program ignores.
bool SdlAnswerInfoSwitch(int argc, char** argv) {
    if (argc != 2) return false;
    std::string arg = argv[1];
    // In the locale's encoding whether or not it goes to a terminal: this text is not the DOS
    // console's, and a pipe's reader (a pager, grep) reads the locale's encoding too.
    if (arg == "--help" || arg == "-h") {
        std::fputs(TerminalText(std::string(kUsage), TerminalCodeset()).c_str(), stdout);
        return true;
    }
    if (arg == "--version") {
        std::puts("kvelin 1.12");
        return true;
    }
    return false;
}
