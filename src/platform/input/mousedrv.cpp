// The mouse: the program's eight calls, the driver functions they reach, and the device beneath.
//
// Each call loads the registers of one driver function and "issues the interrupt"; the driver
// keeps the cursor's visibility, shape and hot spot and reports the device. Buttons are sampled
// at the waiting turns of the polling loops: a click that came and went between two samples
// still counts once. A press acts once however long a person's slow click lasts; a left button
// held on repeats as a key does, after half a second and then every 125 ms. A finger has no
// hover: when the last one lifts, the pointer leaves the items once the tap has been seen, and
// the cursor stays out of the picture until the pointer moves or a finger touches again. On a
// touch screen with no mouse it stays out of the picture until a mouse comes.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/pacing.h"
#include "platform/machine/picture_changes.h"
#include "platform/mouse.h"

namespace {

constexpr uint64_t kHeldDelayUs = 500000;   // a press to its first repeat
constexpr uint64_t kHeldRepeatUs = 125000;  // one repeat to the next

struct MouseRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    const CursorShape* shape = nullptr;  // ES:DX of function 9
};

// The device, as the hardware reports it.
int deviceX = 0, deviceY = 0;  // pointer position in page pixels
int deviceHeld = 0;            // buttons held now
int devicePressed = 0;         // buttons pressed since the last sample
bool liftPending = false;      // the last finger lifted; the pointer leaves at the next sample
bool touchLifted = false;      // ... and has left: no cursor is drawn until the pointer moves
bool awaitingMouse = false;    // a touch screen where no mouse has been seen: no cursor is drawn

// Where the pointer goes when the last finger lifts: over no item of any screen.
constexpr int kLiftedX = 0, kLiftedY = 0;

// The driver's state.
bool driverInstalled = false;   // the last reset found a device
int showCount = -1;             // the cursor shows at 0; a reset hides it
CursorShape cursorShape = ArrowCursor;
int hotX = 0, hotY = 0;
int reportedButtons = 0;        // the mask of the last sample
uint64_t nextLeftRepeatUs = 0;  // when a held left button is reported again

bool MouseCursorShown() { return driverInstalled && showCount == 0; }

// The driver draws its cursor into graphics frames now (a lifted finger, or a touch screen,
// keeps it out of the picture).
bool MouseCursorDrawn() { return MouseCursorShown() && !touchLifted && !awaitingMouse; }

// Draws the driver's cursor over a 640 x 480 picture of colour indices when it is shown.
void DrawMouseCursor(uint8_t* pixels) {
    if (!MouseCursorDrawn()) return;
    int left = deviceX - hotX, top = deviceY - hotY;
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        if (y < 0 || y >= kPageHeight) continue;
        uint16_t screen = cursorShape.screenMask[row], cursor = cursorShape.cursorMask[row];
        for (int col = 0; col < 16; ++col) {
            int x = left + col;
            if (x < 0 || x >= kPageWidth) continue;
            uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
            uint8_t& p = pixels[y * kPageWidth + x];
            uint8_t v = (screen & bit) ? p : 0;
            p = (cursor & bit) ? (v ^ 0x0F) : v;
        }
    }
}

// What the cursor covers while it is drawn onto the graphics page itself for a frame, as a PC's
// driver draws it into video memory: the frame needs no copy of the page.
struct CursorUnder {
    bool drawn = false;
    int left = 0, top = 0;
    uint8_t pixels[16][16];
};
CursorUnder cursorUnder;

// Calls f(page pixel, kept pixel) for each pixel of the cursor's box that lies on the page.
template <typename F>
void ForCursorBox(uint8_t* pixels, CursorUnder& under, F f) {
    for (int row = 0; row < 16; ++row) {
        const int y = under.top + row;
        if (y < 0 || y >= kPageHeight) continue;
        for (int col = 0; col < 16; ++col) {
            const int x = under.left + col;
            if (x >= 0 && x < kPageWidth) f(pixels[y * kPageWidth + x], under.pixels[row][col]);
        }
    }
}

// Its tiles are stamped as it comes and as it goes, so that a backend that looks only at the
// tiles changed since its last frame sees it too.
void StampCursorBox(const CursorUnder& under) {
    if (!under.drawn) return;
    const int x1 = std::max(0, under.left), y1 = std::max(0, under.top);
    const int x2 = std::min(kPageWidth - 1, under.left + 15), y2 = std::min(kPageHeight - 1, under.top + 15);
    if (x1 <= x2 && y1 <= y2) StampRect(x1, y1, x2, y2);
}

// Draws the cursor onto the page when it is drawn at all, keeping what was under it; the page
// gets it back (TakeCursorOffPage) before anything else reads or draws it.
void PutCursorOnPage(uint8_t* pixels) {
    CursorUnder& under = cursorUnder;
    under.drawn = MouseCursorDrawn();
    if (!under.drawn) return;
    under.left = deviceX - hotX, under.top = deviceY - hotY;
    ForCursorBox(pixels, under, [](uint8_t& page, uint8_t& kept) { kept = page; });
    DrawMouseCursor(pixels);
    StampCursorBox(under);
}

void TakeCursorOffPage(uint8_t* pixels) {
    CursorUnder& under = cursorUnder;
    if (!under.drawn) return;
    ForCursorBox(pixels, under, [](uint8_t& page, uint8_t& kept) { page = kept; });
    StampCursorBox(under);
    under.drawn = false;
}

constexpr FrameCursor kFrameCursor = {MouseCursorShown, PutCursorOnPage, TakeCursorOffPage, DrawMouseCursor};

bool AnyButtonHeld() { return deviceHeld != 0; }

// The pointer is the mouse's or a finger's again: its cursor comes back into the picture.
void EndTouchLift() {
    liftPending = false;
    if (!touchLifted) return;
    touchLifted = false;
    if (MouseCursorDrawn()) MarkScreenChanged();
}

void MoveDevice(int x, int y) {
    deviceX = x;
    deviceY = y;
    if (MouseCursorDrawn()) MarkScreenChanged();
}

void SampleButtons() {
    // The tap itself is reported where it was made; the sample after it finds the finger gone.
    if (liftPending && devicePressed == 0 && deviceHeld == 0) {
        liftPending = false;
        if (MouseCursorDrawn()) MarkScreenChanged();
        touchLifted = true;
        MoveDevice(kLiftedX, kLiftedY);
    }
    int pressedNow = devicePressed;
    devicePressed = 0;
    int mask = deviceHeld | pressedNow;
    uint64_t now = BkNowUs();
    // The delay runs from the press, also one made while another button was down.
    if (pressedNow & 1) nextLeftRepeatUs = now + kHeldDelayUs;
    if (mask == 1 && !(pressedNow & 1)) {
        if (now < nextLeftRepeatUs) {
            mask = 0;  // held: the next report comes when the repeat is due
        } else {
            nextLeftRepeatUs = now + kHeldRepeatUs;
        }
    }
    reportedButtons = mask;
}

const char* ShapeName(const CursorShape& s) {
    if (std::memcmp(&s, &ArrowCursor, sizeof s) == 0) return "arrow";
    if (std::memcmp(&s, &BlackArrowCursor, sizeof s) == 0) return "blackarrow";
    if (std::memcmp(&s, &HandCursor, sizeof s) == 0) return "hand";
    return "other";
}

void SetShown(int count) {
    bool was = showCount == 0;
    showCount = count;
    bool now = showCount == 0;
    if (was != now) {
        BkEvent(now ? "cursor visible 1" : "cursor visible 0");
        MarkScreenChanged();
    }
}

void MouseInt33(MouseRegs& r) {
    switch (r.ax) {
        case 0:  // reset
            // The frames carry the cursor from now on, wherever the driver shows it.
            RegisterFrameCursor(kFrameCursor);
            driverInstalled = BkMousePresent();
            if (!driverInstalled) {
                r.ax = 0;
                r.bx = 0;
                return;
            }
            SetShown(-1);
            reportedButtons = 0;
            r.ax = 0xFFFF;
            r.bx = 3;
            return;
        case 1:  // show
            if (driverInstalled && showCount < 0) SetShown(showCount + 1);
            return;
        case 2:  // hide
            if (driverInstalled) SetShown(showCount - 1);
            return;
        case 3:  // status
            if (!driverInstalled) {
                r.bx = r.cx = r.dx = 0;
                return;
            }
            r.bx = static_cast<uint16_t>(reportedButtons);
            r.cx = static_cast<uint16_t>(deviceX);
            r.dx = static_cast<uint16_t>(deviceY);
            return;
        case 4:  // set position
            if (!driverInstalled) return;
            MoveDevice(std::clamp<int>(r.cx, 0, kPageWidth - 1), std::clamp<int>(r.dx, 0, kPageHeight - 1));
            // Under a lifted finger there is no pointer of the desktop's to move.
            if (!touchLifted) BkMouseWarp(deviceX, deviceY);
            BkEvent("cursor position " + std::to_string(deviceX) + " " + std::to_string(deviceY));
            return;
        case 9:  // graphics cursor
            if (!driverInstalled || !r.shape) return;
            if (std::memcmp(r.shape, &cursorShape, sizeof cursorShape) == 0 &&
                hotX == static_cast<int16_t>(r.bx) && hotY == static_cast<int16_t>(r.cx))
                return;
            cursorShape = *r.shape;
            hotX = static_cast<int16_t>(r.bx);
            hotY = static_cast<int16_t>(r.cx);
            BkEvent(std::string("cursor shape ") + ShapeName(cursorShape) + " " + std::to_string(hotX) +
                    " " + std::to_string(hotY));
            if (showCount == 0) MarkScreenChanged();
            return;
        default:
            return;
    }
}

}  // namespace

void MouseDriverResetForTests() {
    deviceX = deviceY = deviceHeld = devicePressed = 0;
    liftPending = touchLifted = awaitingMouse = false;
    driverInstalled = false;
    showCount = -1;
    cursorShape = ArrowCursor;
    hotX = hotY = 0;
    reportedButtons = 0;
    nextLeftRepeatUs = 0;
}

void MouseDevMove(int x, int y) {
    x = std::clamp(x, 0, kPageWidth - 1);
    y = std::clamp(y, 0, kPageHeight - 1);
    if (x == deviceX && y == deviceY) return;
    EndTouchLift();
    MoveDevice(x, y);
}

void MouseDevButtons(int mask) {
    // A held button repeats: a wait for the user ends at the next refresh while one is held.
    RegisterButtonsHeld(AnyButtonHeld);
    if (mask & ~deviceHeld) EndTouchLift();
    devicePressed |= mask & ~deviceHeld;
    deviceHeld = mask;
}

void MouseDevTouchEnded() { liftPending = true; }

void MouseDevTouchScreen() {
    if (MouseCursorDrawn()) MarkScreenChanged();
    awaitingMouse = true;
}

void MouseDevMouseSeen() {
    if (!awaitingMouse) return;
    awaitingMouse = false;
    if (MouseCursorDrawn()) MarkScreenChanged();
}

void MouseDevState(int& x, int& y, int& held) {
    x = deviceX;
    y = deviceY;
    held = deviceHeld;
}

void MouseDevSpendPresses() { devicePressed = 0; }

bool MouseReset(int& buttons) {
    MouseRegs r;
    r.ax = 0;
    MouseInt33(r);
    buttons = r.bx;
    return r.ax == 0xFFFF;
}

void MouseShow(bool show) {
    MouseRegs r;
    r.ax = show ? 1 : 2;
    MouseInt33(r);
}

void MouseGetStatus(int& buttons, int& x, int& y) {
    MouseRegs r;
    r.ax = 3;
    MouseInt33(r);
    buttons = r.bx;
    x = r.cx;
    y = r.dx;
}

uint16_t MouseX() {
    int b, x, y;
    MouseGetStatus(b, x, y);
    return static_cast<uint16_t>(x);
}

uint16_t MouseY() {
    int b, x, y;
    MouseGetStatus(b, x, y);
    return static_cast<uint16_t>(y);
}

// A call right after a KeyPressed that found nothing is a waiting turn: the picture is shown
// or the machine idles, and the buttons are sampled afresh. Right after a KeyPressed that found
// a key the buttons are sampled too: a screen that takes a click over a waiting key comes round
// to the key again without a waiting turn, and must not see the same click for ever.
int MouseButtons() {
    MouseTurn turn = TakeMouseTurn();
    if (turn == MouseTurn::Wait) PaceIdleTurn();
    if (turn != MouseTurn::Report) SampleButtons();
    int b, x, y;
    MouseGetStatus(b, x, y);
    return b;
}

void MouseSetPosition(int x, int y) {
    MouseRegs r;
    r.ax = 4;
    r.cx = static_cast<uint16_t>(x);
    r.dx = static_cast<uint16_t>(y);
    MouseInt33(r);
}

void MouseSetGraphicsCursor(int hotSpotX, int hotSpotY, const CursorShape& shape) {
    MouseRegs r;
    r.ax = 9;
    r.bx = static_cast<uint16_t>(hotSpotX);
    r.cx = static_cast<uint16_t>(hotSpotY);
    r.shape = &shape;
    MouseInt33(r);
}
