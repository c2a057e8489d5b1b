// The window's screen reader: announcements are spoken; the window keeps no text layer of its own.
#include "platform/backend.h"
#include "platform/sdl/sdl_speech.h"

void BkAnnounce(const std::string& utf8) { SpeechSay(utf8); }

void BkScreenText(const std::string&) {}
