// The high-score file "record.dat": read, validated, created when missing, reset to zero.
#pragma once

#include <string>

void ReadHighScore(std::string& scoreText);
void ReadRecordField(std::string& fieldText);
[[noreturn]] void ReportBadRecordFile();
void ResetHighScore();
