// The page's game pads: the browser's "standard" mapping handed to the shared pad mapping.
#include <cstring>
#include <iterator>

#include "platform/input/gamepad.h"
#include "platform/web/web_backend.h"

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
constexpr double kAxisScale = 32767.0;

// The page looks at its pads when a look is due, here rather than on a wake-up of its own.
EM_JS(void, kv_pad_turn, (), { if (Module.kv.padTurn) Module.kv.padTurn(); });

}  // namespace

void WebPadTurn() { kv_pad_turn(); }

bool WebPadEvent(const char* what, int pad, int b, int c) {
    if (std::strcmp(what, "connect") == 0) {
        PadConnect(pad);
        return false;
    }
    if (std::strcmp(what, "remove") == 0) {
        PadRemove(pad);
        return false;
    }
    if (std::strcmp(what, "button") == 0) {
        if (b < 0 || b >= static_cast<int>(std::size(kStandardButtons)) || kStandardButtons[b] == kNone) return false;
        return PadButtonChange(pad, kStandardButtons[b], c != 0);
    }
    if (std::strcmp(what, "axes") == 0) {
        bool x = PadAxisChange(pad, PadAxis::LeftX, b / kAxisScale);
        bool y = PadAxisChange(pad, PadAxis::LeftY, c / kAxisScale);
        return x || y;
    }
    return false;
}
