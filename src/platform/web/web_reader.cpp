// The page's screen reader: announcements go to its live region, the screen's text to the layer over the canvas (reader.js).
#include <emscripten.h>

#include "platform/backend.h"

namespace {

EM_JS(void, kv_announce, (const char* utf8), { Module.kv.announce(UTF8ToString(utf8)); });
EM_JS(void, kv_screen_text, (const char* utf8), { Module.kv.screenText(UTF8ToString(utf8)); });

}  // namespace

void BkAnnounce(const std::string& utf8) { kv_announce(utf8.c_str()); }

void BkScreenText(const std::string& layer) { kv_screen_text(layer.c_str()); }
