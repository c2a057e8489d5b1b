// What a run of the program frame is expected to leave: log lines, console texts, step slices.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/sim_run.h"

namespace frame {

// The simulated PC's memory figures unless a case sets its own.
inline constexpr long kMem = 600000;
inline constexpr long kBlock = kMem - 16;

inline const std::string kLogHeader = "Logovaci soubor programu Kvelinada? (verze 1.12)\r\n";

// One step line as far as LogStep writes it: everything up to the five blanks.
inline std::string StepLine(long n, const std::string& text, long mem = kMem, long block = kBlock) {
    return "\xFE " + std::to_string(n) + " -> Pamet: " + std::to_string(mem) + " (Blok: " +
           std::to_string(block) + ")   " + text + "     ";
}

// A whole log: the header, every step completed by the next one's OK!, the last left open.
inline std::string LogOf(const std::vector<std::string>& steps, long mem = kMem, long block = kBlock) {
    std::string log = kLogHeader;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) log += "OK!\r\n";
        log += StepLine(static_cast<long>(i), steps[i], mem, block);
    }
    return log;
}

// The start-up's console lines up to the switch to graphics.
inline std::string StartupConsole(const std::string& mouseLine = "Detekuji mys... Nalezena!\r\n",
                                  long mem = kMem) {
    return "\r\n\r\nKvelinada v1.12\r\n\r\nInicializuji ...\r\n" + std::to_string(mem) +
           "B volne pameti\r\n" + mouseLine;
}

inline const std::string kFarewell = "\r\nDekuji za spusteni programu\r\nKvelinada?\r\n";

// The steps of a normal start, up to the main cycle.
inline const std::vector<std::string> kStartSteps = {
    "Inicializace fontu",     "Probiha registrace fontu", "Nastaveni grafiky a mysi",
    "Kontrola volne pameti",  "Detekce mysi",             "Aktivace grafiky",
    "Kontrola I/O operaci na disku", "Aktivace myse",
};

// Settings-file paths as the log shows them.
inline const std::vector<std::string> kSettingsLoad = {
    "Probiha kontrola konfiguracniho souboru", "Kontrola polozek v INI souboru",
    "Cteni polozek z INI souboru"};
inline const std::vector<std::string> kSettingsWrite = {
    "Probiha kontrola konfiguracniho souboru", "Probiha zapis do INI souboru (Zvuky)",
    "Probiha zapis do INI souboru (Hudba)", "Kontrola polozek v INI souboru",
    "Cteni polozek z INI souboru"};

// The steps strictly between the first `from` and the next `to` after it (to empty: to the end).
inline std::vector<std::string> Between(const std::vector<std::string>& steps, const std::string& from,
                                        const std::string& to) {
    auto a = std::find(steps.begin(), steps.end(), from);
    if (a == steps.end()) return {"<no step " + from + ">"};
    ++a;
    auto b = to.empty() ? steps.end() : std::find(a, steps.end(), to);
    if (b == steps.end() && !to.empty()) return {"<no step " + to + " after " + from + ">"};
    return std::vector<std::string>(a, b);
}

inline std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline long Count(const std::vector<std::string>& v, const std::string& x) {
    return std::count(v.begin(), v.end(), x);
}

// The time stamp (ms) of the first trace event that starts with prefix, or -1.
inline double TimeOf(const std::string& trace, const std::string& prefix) {
    size_t pos = 0;
    while (pos < trace.size()) {
        size_t end = trace.find('\n', pos);
        if (end == std::string::npos) end = trace.size();
        std::string line = trace.substr(pos, end - pos);
        size_t sp = line.find(' ');
        if (sp != std::string::npos && line.compare(sp + 1, prefix.size(), prefix) == 0)
            return std::stod(line.substr(0, sp));
        pos = end + 1;
    }
    return -1;
}

// Scripts for the main menu: the quick quit, and one new-game pass left with Q.
inline const std::string kQuickQuit = "key k\n";
inline const std::string kNewGamePass = "key h\nkey q\n";

}  // namespace frame
