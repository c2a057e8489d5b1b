// What a screen reader is told: announcements of what changed on the screen, and the screen's text for a layer over the picture.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>
#include <string>

// The least time between two announcements: what changes faster (a held key running through a
// menu) is told where it stands when the time is up.
constexpr uint64_t kAnnounceGapUs = 300000;

// The screen stands complete (a polling loop waits for the user, a pass of a scrolling screen
// ends): what changed since the last announcement is announced, or held back until its time.
void ReaderTurn(bool graphics, uint64_t nowUs);
// When an announcement held back is due; ~0 when none is.
uint64_t ReaderDueUs();
// The run ends now, before its time is up: what was held back is announced at once.
void ReaderFlush(bool graphics);
// The program ends: what is left on the screen (the farewell, an error's report) is told at once.
// How it ended is the backend's to tell, as its own end shows it (the page's status line).
void ReaderEnd(bool graphics);
void ReaderResetForTests();

// The pieces of one announcement, for a backend that has one line for it (the simulated PC's
// trace): the lines joined by " / ".
std::string AnnouncementOnOneLine(const std::string& utf8);
