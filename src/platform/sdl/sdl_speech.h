// The window's speech: announcements spoken through the desktop's speech service, when the player wants them.
// One implementation per system, chosen by the build: speech-dispatcher where it is, a silent one elsewhere.
#pragma once

#include <string>

// Speaks text (UTF-8), cutting short what is still being said of an earlier announcement.
// Speech is on when the desktop's screen reader is, or when KVELIN_SPEECH=1 asks for it
// (KVELIN_SPEECH=0 keeps it off); that is decided at the first announcement, and a speech
// service that cannot be had costs nothing after it.
void SpeechSay(const std::string& utf8);
// Lets what is being said finish (the farewell), for at most a short while, before the process ends.
void SpeechFinish();
