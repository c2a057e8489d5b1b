// The game record: the player line of the new game being set up, and the line for leaving without starting.
#include "app/game_record.h"

#include <string>

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/cp852.h"
#include "platform/dosfiles.h"

namespace {

// The player line with the Czech number forms for one, for two to four, and for five and more.
void WritePlayerLine(uint8_t players) {
    if (players == 0) return;
    if (players == 1) {
        IOCheck(WriteLn(gameRecordFile, std::string("# Hru začal hrát 1 hráč (dalších 9 ovládá počítač)"_cp)));
        return;
    }
    const bool few = players <= 4;
    IOCheck(Write(gameRecordFile, std::string(few ? "# Hru začali hrát "_cp : "# Hru začalo hrát "_cp)));
    IOCheck(Write(gameRecordFile, static_cast<long>(players)));
    IOCheck(Write(gameRecordFile, std::string(few ? " hráči (dalších "_cp : " hráčů (dalších "_cp)));
    IOCheck(Write(gameRecordFile, 10L - players));
    IOCheck(WriteLn(gameRecordFile, std::string(" ovládá počítač)"_cp)));
}

}  // namespace

void BeginGameRecord(uint8_t players) {
    Assign(gameRecordFile, "zaznam.spk");
    LogStep("Zahajeni protokolovani hry", logStepCounter);
    IOCheck(Rewrite(gameRecordFile));
    LogStep("Zapis poctu hracu do Zaznamu", logStepCounter);
    WritePlayerLine(players);
}

void EndGameRecord(uint8_t result) {
    if (result == 'Q')
        IOCheck(WriteLn(gameRecordFile, std::string("# Hlavní hráč ukončil hru bez jejího započetí !"_cp)));
    IOCheck(Close(gameRecordFile));
}
