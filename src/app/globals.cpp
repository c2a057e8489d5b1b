// The program's global state: the one definition of each item declared in globals.h.
#include "app/globals.h"

bool noLog = false;
bool graphicsActive = false;
bool forceSettingsWrite = false;
bool firstPass = false;
int32_t logStepCounter = 0;

uint8_t soundOn = 0;
uint8_t musicOn = 0;
uint8_t playerCount = 0;
uint8_t newGameResult = 0;

std::string hiScoreText;
uint8_t helpBold = 0;

std::string iniLine1;
std::string iniLine2;

TextFile logFile;
TextFile hiScoreFile;
TextFile gameRecordFile;
TextFile settingsFile;
char currentChar = 0;
