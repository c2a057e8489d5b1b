// The page's keyboard and pointer: queued browser events become DOS key codes and the mouse device's state.
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/cp852.h"
#include "platform/input/keytable.h"
#include "platform/machine/machine.h"
#include "platform/web/web_backend.h"

namespace {

// What the page queues (page/kvelin-page.js makes the same numbers).
enum EventType { kNone = 0, kKey = 1, kMove = 2, kButtons = 3, kBreak = 4 };
// The modifiers of a key event: the left Alt only; AltGr types characters.
enum EventMods { kShift = 1, kCtrl = 2, kAlt = 4, kAltGr = 8 };

// The next queued event: its type (0 when none), three numbers and the key's text
// ("key\ncode", the browser's names for the key and its place on the keyboard).
EM_JS(int, kv_next_event, (int* nums, char* text, int size), {
    var e = Module.kv.takeEvent();
    if (!e) return 0;
    HEAP32[nums >> 2] = e.a | 0;
    HEAP32[(nums >> 2) + 1] = e.b | 0;
    HEAP32[(nums >> 2) + 2] = e.c | 0;
    stringToUTF8(e.s || "", text, size);
    return e.t;
});

EM_JS(int, kv_events_waiting, (), { return Module.kv.events.length; });

struct DomKey {
    const char* key;
    PcKey pc;
};

// Keys that give codes of their own whatever the modifiers, by the browser's key names
// (the keypad without Num Lock gives the same names as the keys it stands for).
constexpr DomKey kKeys[] = {
    {"Escape", PcKey::Esc},    {"Enter", PcKey::Enter},   {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},       {"ArrowUp", PcKey::Up},    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home},
    {"End", PcKey::End},       {"PageUp", PcKey::PgUp},   {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins},    {"Delete", PcKey::Del},
    {"F1", PcKey::F1}, {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4},
    {"F5", PcKey::F5}, {"F6", PcKey::F6}, {"F7", PcKey::F7}, {"F8", PcKey::F8},
    {"F9", PcKey::F9}, {"F10", PcKey::F10}, {"F11", PcKey::F11}, {"F12", PcKey::F12},
};

PcKey Offset(PcKey first, int n) { return static_cast<PcKey>(static_cast<int>(first) + n); }

// Letters, digits and the two keys beside them count only with Ctrl or Alt (plain, they are
// text). The letter as the layout names it decides first, then the key's place, so that
// Alt+digit works on layouts whose top row has letters.
PcKey ChordKey(const std::string& key, const std::string& code) {
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return Offset(PcKey::A, key[0] - 'a');
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return Offset(PcKey::A, key[0] - 'A');
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return Offset(PcKey::A, code[3] - 'A');
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? PcKey::D0 : Offset(PcKey::D1, code[5] - '1');
    if (code == "Minus") return PcKey::Minus;
    if (code == "Equal") return PcKey::Equals;
    if (code == "Space") return PcKey::Space;
    return PcKey::None;
}

void Push(PcKey key, int mods) {
    unsigned char codes[2];
    int n = DosKeyCodes(key, mods, codes);
    for (int i = 0; i < n; ++i) KbdPush(codes[i]);
}

void KeyDown(const std::string& key, const std::string& code, int eventMods) {
    int mods = 0;
    if (eventMods & kShift) mods |= ModShift;
    if (!(eventMods & kAltGr)) {
        if (eventMods & kCtrl) mods |= ModCtrl;
        if (eventMods & kAlt) mods |= ModAlt;
    }
    for (const DomKey& k : kKeys) {
        if (key == k.key) {
            Push(k.pc, mods);
            return;
        }
    }
    if (mods & (ModCtrl | ModAlt)) {
        Push(ChordKey(key, code), mods);
        return;
    }
    // A key that types one character (a dead key's name is longer): the character in code
    // page 852; one that the code page lacks cannot be typed on the PC either.
    std::size_t i = 0;
    char32_t c = cp852::DecodeUtf8(key.data(), key.size(), i);
    if (i != key.size()) return;
    int b = cp852::FromUnicode(c);
    if (b >= 32) KbdPush(static_cast<unsigned char>(b));
}

}  // namespace

bool WebTakeEvents() {
    if (kv_events_waiting() == 0) return false;
    bool input = false;
    int nums[3];
    char text[128];
    for (int type; (type = kv_next_event(nums, text, sizeof text)) != kNone;) {
        switch (type) {
        case kKey: {
            const char* split = std::strchr(text, '\n');
            std::string key = split ? std::string(text, static_cast<std::size_t>(split - text)) : std::string(text);
            std::string code = split ? std::string(split + 1) : std::string();
            KeyDown(key, code, nums[0]);
            break;
        }
        case kMove: MouseDevMove(nums[0], nums[1]); break;
        case kButtons:
            MouseDevMove(nums[1], nums[2]);
            MouseDevButtons(nums[0]);
            break;
        case kBreak: RequestBreak(0); break;
        default: continue;
        }
        input = true;
    }
    return input;
}
