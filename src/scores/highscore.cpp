// The high-score file: its first field is the score; a missing file is created with a score of zero.
#include "scores/highscore.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/system.h"

namespace {

// What ReadRecordField gives for a field that is not 1 to 28 digits and a comma.
const char* const kRejectedField = "###Chyba";
// The character count at which a field is given up: the 29th digit's comma gets here.
constexpr uint8_t kFieldLimit = 30;
// The DOS result of opening a file that is not there.
constexpr int kDosFileNotFound = 2;

}  // namespace

void ReadHighScore(std::string& scoreText) {
    const int opened = Reset(hiScoreFile);
    LogStep("Zjistuje se pritomnost souboru s rekordy", logStepCounter);
    // Only a file that is not there is made afresh. One that is there but cannot be opened
    // (no right to read it, a read error, a directory) keeps its score: its open is reported.
    if (opened != 0 && opened != kDosFileNotFound) IOCheck(opened);
    if (opened != 0) {
        LogStep("Nebyl nalezen, vytvari se", logStepCounter);
        IOCheck(Rewrite(hiScoreFile));
        IOCheck(Write(hiScoreFile, "0"));
        IOCheck(Close(hiScoreFile));
        IOCheck(Reset(hiScoreFile));
    }
    IOCheck(ReadChar(hiScoreFile, currentChar));
    // Opened again so that the field is read from its first character.
    IOCheck(Close(hiScoreFile));
    IOCheck(Reset(hiScoreFile));
    scoreText.clear();
    LogStep("Ziskava se maximalni SCORE", logStepCounter);
    std::string field;
    ReadRecordField(field);
    if (field == kRejectedField) ReportBadRecordFile();
    scoreText = field;
    IOCheck(Close(hiScoreFile));
}

void ReadRecordField(std::string& fieldText) {
    fieldText.clear();
    uint8_t count = 0;
    // A leading 0 stands for a score of zero, whatever follows it.
    if (currentChar == '0') {
        fieldText = "0";
        return;
    }
    LogStep("Ziskani udaju bodoveho ohodnoceni", logStepCounter);
    do {
        IOCheck(ReadChar(hiScoreFile, currentChar));  // Ctrl+Z past the end: not a digit
        ++count;
        const bool comma = currentChar == ',';
        if (!comma) fieldText += currentChar;
        if (!comma && (currentChar < '0' || currentChar > '9')) count = kFieldLimit;
        if (count >= kFieldLimit) {
            LogStep("Polozka je urcite chybna", logStepCounter);
            currentChar = ',';
            fieldText = kRejectedField;
        }
    } while (currentChar != ',');
}

void ReportBadRecordFile() {
    CloseGraph();
    ConWriteLn();
    LogStep("Soubor s rekordy je chybny", logStepCounter);
    CloseRunLog();
    ConWriteLn("Chyba! Soubor s rekordy obsahuje data v neplatne syntaxi!!!");
    IOCheck(Close(hiScoreFile));
    Halt(1);
}

void ResetHighScore() {
    IOCheck(Rewrite(hiScoreFile));
    IOCheck(WriteLn(hiScoreFile, "0"));
    IOCheck(Close(hiScoreFile));
}
