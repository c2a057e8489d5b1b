// The real PC's keyboard and mouse: window events become DOS key codes and the mouse driver's device state.
#include <cstddef>
#include <iterator>
#include <string>

#include "platform/cp852.h"
#include "platform/input/keytable.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

int buttonMask = 0;           // the driver's bits: left 1, right 2, middle 4
bool textAfterChord = false;  // a Ctrl or Alt chord was taken as a key; its text echo is dropped
// Where the last finger lifted, in window coordinates: the desktop's own pointer may report it
// again, which is no move of the mouse.
int liftedAtX = -1, liftedAtY = -1;

struct KeyMap {
    SDL_Keycode sym;
    PcKey key;
};

// Keys that give codes of their own whatever the modifiers.
constexpr KeyMap kKeys[] = {
    {SDLK_ESCAPE, PcKey::Esc},   {SDLK_RETURN, PcKey::Enter}, {SDLK_KP_ENTER, PcKey::Enter},
    {SDLK_BACKSPACE, PcKey::Backspace}, {SDLK_TAB, PcKey::Tab},
    {SDLK_UP, PcKey::Up},        {SDLK_DOWN, PcKey::Down},    {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},  {SDLK_HOME, PcKey::Home},    {SDLK_END, PcKey::End},
    {SDLK_PAGEUP, PcKey::PgUp},  {SDLK_PAGEDOWN, PcKey::PgDn}, {SDLK_INSERT, PcKey::Ins},
    {SDLK_DELETE, PcKey::Del},
    {SDLK_F1, PcKey::F1}, {SDLK_F2, PcKey::F2}, {SDLK_F3, PcKey::F3}, {SDLK_F4, PcKey::F4},
    {SDLK_F5, PcKey::F5}, {SDLK_F6, PcKey::F6}, {SDLK_F7, PcKey::F7}, {SDLK_F8, PcKey::F8},
    {SDLK_F9, PcKey::F9}, {SDLK_F10, PcKey::F10}, {SDLK_F11, PcKey::F11}, {SDLK_F12, PcKey::F12},
};

// The keypad's second meaning while Num Lock is off.
constexpr KeyMap kKeypad[] = {
    {SDLK_KP_8, PcKey::Up},   {SDLK_KP_2, PcKey::Down}, {SDLK_KP_4, PcKey::Left},
    {SDLK_KP_6, PcKey::Right}, {SDLK_KP_7, PcKey::Home}, {SDLK_KP_1, PcKey::End},
    {SDLK_KP_9, PcKey::PgUp}, {SDLK_KP_3, PcKey::PgDn}, {SDLK_KP_0, PcKey::Ins},
    {SDLK_KP_PERIOD, PcKey::Del},
};

// Letters, digits and the two keys beside them count only with Ctrl or Alt (plain, they are text).
// The position on the keyboard decides, so that Alt+digit works on layouts whose top row has letters.
PcKey ChordKey(const SDL_Keysym& k) {
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return static_cast<PcKey>(static_cast<int>(PcKey::A) + (k.sym - SDLK_a));
    SDL_Scancode s = k.scancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<PcKey>(static_cast<int>(PcKey::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<PcKey>(static_cast<int>(PcKey::D1) + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return PcKey::D0;
    if (s == SDL_SCANCODE_MINUS) return PcKey::Minus;
    if (s == SDL_SCANCODE_EQUALS) return PcKey::Equals;
    if (s == SDL_SCANCODE_SPACE) return PcKey::Space;
    return PcKey::None;
}

PcKey Lookup(const KeyMap* table, std::size_t n, SDL_Keycode sym) {
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].sym == sym) return table[i].key;
    return PcKey::None;
}

void Push(PcKey key, int mods) {
    unsigned char codes[2];
    int n = DosKeyCodes(key, mods, codes);
    for (int i = 0; i < n; ++i) KbdPush(codes[i]);
}

// True when the key went in as codes.
bool KeyDown(const SDL_Keysym& k) {
    int mods = 0;
    if (k.mod & KMOD_SHIFT) mods |= ModShift;
    if (k.mod & KMOD_CTRL) mods |= ModCtrl;
    // The right Alt is AltGr on most layouts: it types characters, so it stays with the text.
    if (k.mod & KMOD_LALT) mods |= ModAlt;

    PcKey key = Lookup(kKeys, std::size(kKeys), k.sym);
    if (key == PcKey::None && !(k.mod & KMOD_NUM)) key = Lookup(kKeypad, std::size(kKeypad), k.sym);
    if (key == PcKey::None && (mods & (ModCtrl | ModAlt))) key = ChordKey(k);
    if (key == PcKey::None) return false;
    Push(key, mods);
    return true;
}

void TextTyped(const char* utf8) {
    std::size_t n = std::char_traits<char>::length(utf8), i = 0;
    while (i < n) {
        // Characters that code page 852 lacks cannot be typed on the PC either: they are dropped.
        int b = cp852::FromUnicode(cp852::DecodeUtf8(utf8, n, i));
        if (b >= 32) KbdPush(static_cast<unsigned char>(b));
    }
}

int ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

void MoveTo(int wx, int wy) {
    int x, y;
    SdlWindowToPage(wx, wy, x, y);
    MouseDevMove(x, y);
}

}  // namespace

bool SdlHandleEvent(const SDL_Event& e) {
#ifdef KVELIN_LATENCY_LOG
    SdlBenchInput(e);
#endif
    switch (e.type) {
    case SDL_QUIT:
        RequestBreak(0);
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestBreak(0); return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: SdlWindowResized(); return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: SdlRepresent(); return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button released outside the window would otherwise stay held for ever.
            if (buttonMask) {
                buttonMask = 0;
                MouseDevButtons(0);
            }
            return false;
        default: return false;
        }
    case SDL_KEYDOWN:
        if (SdlWindowKey(e.key)) {
            // Alt+Enter's text echo, if any, is no key for the program either.
            textAfterChord = true;
            return false;
        }
        textAfterChord = KeyDown(e.key.keysym) && (e.key.keysym.mod & (KMOD_CTRL | KMOD_LALT));
        return true;
    case SDL_TEXTINPUT:
        if (!textAfterChord) TextTyped(e.text.text);
        textAfterChord = false;
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && e.motion.x == liftedAtX && e.motion.y == liftedAtY) return false;
        liftedAtX = liftedAtY = -1;
        MoveTo(e.motion.x, e.motion.y);
        return true;
    case SDL_FINGERUP:
        // SDL has sent the left button's release for the finger it follows; touch has no hover.
        if (SDL_GetNumTouchFingers(e.tfinger.touchId) > 0) return false;
        if (e.tfinger.windowID != 0) {
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            liftedAtX = static_cast<int>(e.tfinger.x * w);
            liftedAtY = static_cast<int>(e.tfinger.y * h);
        }
        MouseDevTouchEnded();
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MoveTo(e.button.x, e.button.y);
        int bit = ButtonBit(e.button.button);
        int mask = e.type == SDL_MOUSEBUTTONDOWN ? (buttonMask | bit) : (buttonMask & ~bit);
        if (mask != buttonMask) {
            buttonMask = mask;
            MouseDevButtons(mask);
        }
        return true;
    }
    default: {
        int w = 0, h = 0;
        if (SdlScreenSizeEvent(e, w, h)) SdlScreenResized(w, h);
        SdlFullScreenEvent(e);
        return SdlGamepadEvent(e);
    }
    }
}
