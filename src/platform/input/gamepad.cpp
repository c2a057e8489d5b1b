// Game pads: the mapping of the standard layout to keystrokes, per screen, and the repeat of a held direction.
//
// A pad plays the screens through the keys they already take: its keys enter the same 15-key
// buffer as typed ones. The graphics screens and the text screen (the settings repair
// question) take different keys, so the mapping follows the display mode of the moment.
#include "platform/input/gamepad.h"

#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/input/keytable.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"

namespace {

struct PadKey {
    PcKey key;
    int modifiers;
};
constexpr PadKey kNoKey = {PcKey::None, ModNone};

struct PadRow {
    PadButton button;
    PadKey graphics;  // the main menu, the help viewer, the new-game menu, the credits
    PadKey text;      // the repair question: A repairs, N ends the program
    bool repeats;     // held, it repeats like a held key
};

// The left stick's push up and down counts as the D-pad's.
constexpr PadRow kPadKeys[] = {
    {PadButton::DpadUp, {PcKey::Up, ModNone}, kNoKey, true},
    {PadButton::DpadDown, {PcKey::Down, ModNone}, kNoKey, true},
    {PadButton::A, {PcKey::Enter, ModNone}, {PcKey::A, ModShift}, false},
    {PadButton::B, {PcKey::Q, ModShift}, {PcKey::N, ModShift}, false},
    {PadButton::Start, {PcKey::Enter, ModNone}, kNoKey, false},
    {PadButton::Back, {PcKey::Esc, ModNone}, kNoKey, false},
    {PadButton::LeftShoulder, {PcKey::PgUp, ModNone}, kNoKey, false},
    {PadButton::RightShoulder, {PcKey::PgDn, ModNone}, kNoKey, false},
};

// The PC keyboard's own typematic pace, the one a held Up or Down has there.
constexpr uint64_t kRepeatDelayUs = 500000;
constexpr uint64_t kRepeatPeriodUs = 91743;  // 10.9 a second
// A program that looked at no key for this many periods finds a full buffer anyway.
constexpr uint64_t kMostRepeatsAtOnce = kKeyBufferKeystrokes + 1;
constexpr uint64_t kNoRepeat = UINT64_MAX;

// The stick counts as pushed up or down once it is this far out and this close to upright;
// it lets go again only further in, so that a hand resting near the edge makes one step.
constexpr double kPushOut = 0.5, kLetGoIn = 0.35;
constexpr double kUprightPush = 0.5, kUprightHold = 0.7;  // |x| at most this share of |y|

// Where a held direction comes from: a button, or the stick.
constexpr int kStick = static_cast<int>(PadButton::Count);

struct Pad {
    bool held[static_cast<int>(PadButton::Count)] = {};
    double x = 0, y = 0;
    int stick = 0;  // -1 pushed up, 1 down, 0 neither
    bool moved = false;  // an axis changed since the stick was last settled
};

std::map<int, Pad> pads;  // the pads connected now, by the backend's number

// The one direction that repeats, as on the PC only the key pressed last does.
struct Repeat {
    int pad = 0;
    int source = -1;  // a PadButton, or kStick; -1 when nothing repeats
    PadButton as = PadButton::DpadUp;
    uint64_t dueUs = kNoRepeat;
} repeat;

const PadRow* RowOf(PadButton b) {
    for (const PadRow& row : kPadKeys)
        if (row.button == b) return &row;
    return nullptr;
}

// The keystroke of a row on the screen that shows now; false when it gives none there.
bool PushRow(const PadRow& row) {
    const PadKey& k = CurrentDisplayMode() == DisplayMode::Graphics ? row.graphics : row.text;
    if (k.key == PcKey::None) return false;
    unsigned char codes[2];
    int n = DosKeyCodes(k.key, k.modifiers, codes);
    for (int i = 0; i < n; ++i) {
        BkEvent("key " + std::to_string(codes[i]));
        KbdPush(codes[i]);
    }
    return n > 0;
}

void StartRepeat(int pad, int source, PadButton as) {
    repeat = {pad, source, as, BkNowUs() + kRepeatDelayUs};
}

void StopRepeat(int pad, int source) {
    if (repeat.source == source && repeat.pad == pad) repeat = {};
}

bool Press(int pad, int source, PadButton as) {
    const PadRow* row = RowOf(as);
    if (!row) return false;
    if (row->repeats) StartRepeat(pad, source, as);
    return PushRow(*row);
}

int StickDirection(const Pad& p) {
    double ax = std::fabs(p.x), ay = std::fabs(p.y);
    int dir = p.y < 0 ? -1 : 1;
    if (p.stick != 0 && dir == p.stick && ay >= kLetGoIn && ax <= ay * kUprightHold) return p.stick;
    if (ay >= kPushOut && ax <= ay * kUprightPush) return dir;
    return 0;
}

}  // namespace

// A pad that comes back under its number starts afresh: nothing of it is held.
void PadConnect(int pad) {
    // A wait for the user must end when a held direction's repeat is due.
    RegisterUserWaitWake(PadNextRepeatUs);
    pads[pad] = Pad{};
    if (repeat.source >= 0 && repeat.pad == pad) repeat = {};
    BkEvent("pad " + std::to_string(pad) + " connected");
}

void PadRemove(int pad) {
    if (pads.erase(pad) == 0) return;
    if (repeat.source >= 0 && repeat.pad == pad) repeat = {};
    BkEvent("pad " + std::to_string(pad) + " removed");
}

bool PadButtonChange(int pad, PadButton button, bool down) {
    auto it = pads.find(pad);
    int b = static_cast<int>(button);
    if (it == pads.end() || b < 0 || b >= kStick) return false;
    bool& held = it->second.held[b];
    if (held == down) return false;
    held = down;
    if (down) return Press(pad, b, button);
    StopRepeat(pad, b);
    return false;
}

// A stick's axes arrive one at a time (x, then y, of the same moment): the stick is settled
// only when the keyboard next looks, after the backend has handed in all that came, so that a
// stick let go from a diagonal does not pass for a push up on the way.
bool PadAxisChange(int pad, PadAxis axis, double value) {
    auto it = pads.find(pad);
    if (it == pads.end() || !std::isfinite(value)) return false;
    Pad& p = it->second;
    (axis == PadAxis::LeftX ? p.x : p.y) = std::fmax(-1.0, std::fmin(1.0, value));
    p.moved = true;
    return StickDirection(p) != p.stick;
}

bool PadRunRepeats(uint64_t nowUs) {
    bool pushed = false;
    for (auto& [pad, p] : pads) {
        if (!p.moved) continue;
        p.moved = false;
        int dir = StickDirection(p);
        if (dir == p.stick) continue;
        if (p.stick != 0) StopRepeat(pad, kStick);
        p.stick = dir;
        if (dir != 0) pushed |= Press(pad, kStick, dir < 0 ? PadButton::DpadUp : PadButton::DpadDown);
    }
    if (repeat.source < 0 || nowUs < repeat.dueUs) return pushed;
    const PadRow* row = RowOf(repeat.as);
    uint64_t due = (nowUs - repeat.dueUs) / kRepeatPeriodUs + 1;
    for (uint64_t i = 0; i < due && i < kMostRepeatsAtOnce; ++i) pushed |= row && PushRow(*row);
    repeat.dueUs += due * kRepeatPeriodUs;
    return pushed;
}

uint64_t PadNextRepeatUs() { return repeat.source < 0 ? kNoRepeat : repeat.dueUs; }

void PadResetForTests() {
    pads.clear();
    repeat = {};
}
