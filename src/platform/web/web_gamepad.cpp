// The page's game pads: the browser's "standard" mapping handed to the shared pad mapping.
#include <iterator>

#include "platform/input/gamepad.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_events.h"

namespace {

// The standard mapping's buttons by their index; the triggers (6, 7) give nothing.
constexpr PadButton kNone = PadButton::Count;
constexpr PadButton kStandardButtons[] = {
    PadButton::A,         PadButton::B,          PadButton::X,          PadButton::Y,
    PadButton::LeftShoulder, PadButton::RightShoulder, kNone,          kNone,
    PadButton::Back,      PadButton::Start,      PadButton::LeftStick,  PadButton::RightStick,
    PadButton::DpadUp,    PadButton::DpadDown,   PadButton::DpadLeft,   PadButton::DpadRight,
    PadButton::Guide,
};

// The page looks at its pads when a look is due, here rather than on a wake-up of its own.
EM_JS(void, kv_pad_turn, (), { if (Module.kv.padTurn) Module.kv.padTurn(); });

}  // namespace

void WebPadTurn() { kv_pad_turn(); }

bool WebPadEvent(int type, int pad, int b, int c) {
    switch (type) {
    case kPagePadConnect: PadConnect(pad); return false;
    case kPagePadRemove: PadRemove(pad); return false;
    case kPagePadButton:
        if (b < 0 || b >= static_cast<int>(std::size(kStandardButtons)) || kStandardButtons[b] == kNone) return false;
        return PadButtonChange(pad, kStandardButtons[b], c != 0);
    case kPagePadAxes: {
        bool x = PadAxisChange(pad, PadAxis::LeftX, b / static_cast<double>(kPageAxisScale));
        bool y = PadAxisChange(pad, PadAxis::LeftY, c / static_cast<double>(kPageAxisScale));
        return x || y;
    }
    default: return false;
    }
}
