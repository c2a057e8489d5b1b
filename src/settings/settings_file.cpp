// The settings file: probed, rewritten when missing or asked for, validated, and read back.
#include "settings/settings_file.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "settings/repair_dialog.h"

namespace {

// Only a to z are folded; the name in this form is what the messages show.
std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(UpCase(static_cast<unsigned char>(c)));
    return upper;
}

[[noreturn]] void ReportSettingsFault(const std::string& message, const std::string& upperName) {
    ConWriteLn();
    // On the quit paths graphics are already off; a second CloseGraph does nothing.
    if (graphicsActive) CloseGraph();
    ConWriteLn(message + upperName);
    CloseRunLog();
    Halt(2);
}

bool GoodLine(const std::string& line) { return line == "0" || line == "1"; }

void WriteSettings(const std::string& upperName) {
    // Clears read-only, hidden and system so an existing file can be overwritten; for a file
    // that does not exist yet this fails, which is fine.
    (void)SetFAttr(upperName, faArchive);
    if (Rewrite(settingsFile) != 0) ReportSettingsFault("Nelze vytvorit aktualizovat soubor ", upperName);
    LogStep("Probiha zapis do INI souboru (Zvuky)", logStepCounter);
    if (WriteLn(settingsFile, soundOn == 1 ? "1" : "0") != 0)
        ReportSettingsFault("Nelze zapisovat do souboru ", upperName);
    LogStep("Probiha zapis do INI souboru (Hudba)", logStepCounter);
    if (WriteLn(settingsFile, musicOn == 1 ? "1" : "0") != 0)
        ReportSettingsFault("Nelze zapisovat do souboru ", upperName);
    IOCheck(Close(settingsFile));
}

}  // namespace

void StoreSettingsQuietly(const std::string& name) {
    (void)SetFAttr(UpperName(name), faArchive);
    Assign(settingsFile, name);
    if (Rewrite(settingsFile) != 0) return;
    (void)WriteLn(settingsFile, soundOn == 1 ? "1" : "0");
    (void)WriteLn(settingsFile, musicOn == 1 ? "1" : "0");
    (void)Close(settingsFile);
}

void CheckSettingsFile(const std::string& name) {
    LogStep("Probiha kontrola konfiguracniho souboru", logStepCounter);
    const std::string upperName = UpperName(name);
    Assign(settingsFile, name);

    const bool opened = Reset(settingsFile) == 0;
    if (opened) IOCheck(Close(settingsFile));
    if (!opened || forceSettingsWrite) WriteSettings(upperName);

    if (Reset(settingsFile) != 0) ReportSettingsFault("Nelze precist soubor ", upperName);
    LogStep("Kontrola polozek v INI souboru", logStepCounter);
    IOCheck(ReadLn(settingsFile, iniLine1));
    IOCheck(ReadLn(settingsFile, iniLine2));
    // The dialog either ends the program or leaves a rewritten file open for us to close.
    if (!GoodLine(iniLine1) || !GoodLine(iniLine2)) RepairSettingsDialog();

    IOCheck(Close(settingsFile));
    IOCheck(Reset(settingsFile));
    LogStep("Cteni polozek z INI souboru", logStepCounter);
    long sounds = 0, music = 0;
    IOCheck(ReadIntLn(settingsFile, sounds));
    IOCheck(ReadIntLn(settingsFile, music));
    soundOn = sounds == 1 ? 1 : 0;
    musicOn = music == 1 ? 1 : 0;
    IOCheck(Close(settingsFile));
}
