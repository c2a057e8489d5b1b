// The simulated PC's screen reader: announcements go into the trace, the screen's text is kept for tests.
#include "platform/backend.h"
#include "platform/reader/announcements.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"

namespace {

std::string screenText;

}  // namespace

void BkAnnounce(const std::string& utf8) { SimTrace("say " + AnnouncementOnOneLine(utf8)); }

void BkScreenText(const std::string& layer) { screenText = layer; }

std::string SimScreenText() { return screenText; }
