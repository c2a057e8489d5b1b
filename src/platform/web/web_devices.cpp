// The page's devices: the canvas (graphics page and text screen), the speaker, the console and the mouse.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/cp852.h"
#include "platform/graph.h"
#include "platform/input/mousedrv.h"
#include "platform/web/web_backend.h"

namespace {

// The picture as colour indices and its palette of 0xRRGGBB; the page turns it into colours
// at once and puts it on the canvas at the next animation frame.
EM_JS(void, kv_frame, (const uint8_t* pixels, int width, int height, const uint32_t* palette), {
    Module.kv.frame(HEAPU8.subarray(pixels, pixels + width * height), width, height,
                    HEAPU32.subarray(palette >> 2, (palette >> 2) + 16));
});
EM_JS(void, kv_tone, (double hz, double atUs), { Module.kv.tone(hz, atUs); });
EM_JS(void, kv_host_pointer, (int shown), { Module.kv.hostPointer(shown != 0); });
EM_JS(void, kv_console, (const char* utf8), { Module.kv.consoleWrite(UTF8ToString(utf8)); });

}  // namespace

bool BkVideoDetect(int& driver, int& mode) {
    driver = VGA;
    mode = VGAHi;
    return true;
}

void BkVideoOpen() {}

// The text screen carries no cursor of the program's: the page's pointer shows over it.
void BkVideoClose() { kv_host_pointer(1); }

void BkShowFrame(const uint8_t* pixels, int width, int height, const uint32_t* palette) {
    kv_frame(pixels, width, height, palette);
}

// The page puts the frame on the canvas at its next animation frame.
void BkPresentFrame(uint64_t) {}

void BkSpeaker(double hz, uint64_t atUs) { kv_tone(hz, double(atUs)); }

// The browser runs input and frames before a waiting program's turn: with keys coming in, a
// Delay's end can come 15 ms late or more. The page's sound timeline (page/speaker.js) leaves
// room for a switch stamped this far back.
uint64_t BkSwitchSlackUs() { return 30000; }

void BkConsoleWrite(const std::string& cp852) { kv_console(Cp852ToUtf8(cp852).c_str()); }
void BkConsoleColor(int) {}
void BkConsoleClear() {}

// A mouse comes with the page: a pointer or a finger. The page's pointer gives way to the
// program's cursor while the program draws it (BkHostPointer).
bool BkMousePresent() { return true; }

// The page's pointer shows over the canvas wherever the program draws no cursor of its own.
void BkHostPointer(bool shown) { kv_host_pointer(shown ? 1 : 0); }

// The browser cannot move the pointer: the program's cursor goes there until the pointer moves.
void BkMouseWarp(int x, int y) { MouseDevMove(x, y); }
