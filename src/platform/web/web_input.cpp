// The page's keyboard and pointer: queued browser events become DOS key codes and the mouse device's state.
#include <string>

#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_events.h"
#include "platform/web/web_keys.h"

namespace {

// The next queued event: its type (0 when none), its three numbers and its two texts, the
// key's and its place's names (web_events.h).
EM_JS(int, kv_next_event, (int* nums, char* key, int keySize, char* code, int codeSize), {
    var e = Module.kv.takeEvent();
    if (!e) return 0;
    HEAP32[nums >> 2] = e.a | 0;
    HEAP32[(nums >> 2) + 1] = e.b | 0;
    HEAP32[(nums >> 2) + 2] = e.c | 0;
    stringToUTF8(e.key || "", key, keySize);
    stringToUTF8(e.code || "", code, codeSize);
    return e.t;
});

void KeyDown(const std::string& key, const std::string& code, int eventMods) {
    unsigned char codes[2];
    int n = WebKeyCodes(key, code, eventMods, codes);
    for (int i = 0; i < n; ++i) KbdPush(codes[i]);
}

// The page went out of sight since the program last looked (kPageSuspend).
bool suspendAsked = false;

}  // namespace

bool WebTakeSuspend() {
    bool asked = suspendAsked;
    suspendAsked = false;
    return asked;
}

bool WebTakeEvents() {
    WebPadTurn();
    bool input = false;
    int nums[3];
    char key[64], code[64];
    for (int type; (type = kv_next_event(nums, key, sizeof key, code, sizeof code)) != kPageNone;) {
        switch (type) {
        case kPageKey: KeyDown(key, code, nums[0]); break;
        case kPageMove: MouseDevMove(nums[0], nums[1]); break;
        case kPageButtons:
            MouseDevMove(nums[1], nums[2]);
            MouseDevButtons(nums[0]);
            break;
        case kPageBreak: RequestBreak(0); break;
        case kPageTouchEnd: MouseDevTouchEnded(); break;
        case kPageTouchScreen: MouseDevTouchScreen(); continue;
        case kPageMouse: MouseDevMouseSeen(); continue;
        case kPagePadConnect:
        case kPagePadRemove:
        case kPagePadButton:
        case kPagePadAxes:
            if (!WebPadEvent(type, nums[0], nums[1], nums[2])) continue;
            break;
        case kPageSuspend: suspendAsked = true; continue;
        default: continue;
        }
        input = true;
    }
    return input;
}
