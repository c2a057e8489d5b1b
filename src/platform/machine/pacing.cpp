// Pacing and frames: the polling loops of the program cost next to nothing and still show every state.
//
// A picture goes out at most once per 60 Hz refresh. A waiting turn of a polling loop shows
// what changed, or else idles until the next refresh or the next input; Delay shows changes at
// refresh times; a cleared viewport waits for the refresh and shows the picture as it stands.
#include "platform/machine/pacing.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/backend.h"
#include "platform/console/textscreen.h"
#include "platform/graph/graph_state.h"
#include "platform/machine/picture_changes.h"
#include "platform/reader/announcements.h"

namespace {

constexpr uint64_t kNoSlot = ~0ull;
uint64_t lastPresentSlot = kNoSlot;   // the refresh in which the last frame went out
uint64_t framesPresented = 0;         // frames shown since start
MouseTurn nextMouseTurn = MouseTurn::Report;  // set by the last keyboard call
DisplayMode displayMode = DisplayMode::Text;  // what the window shows while it is open
std::vector<uint8_t> shownText;       // the text picture last shown, to see what changed
uint64_t lastDelayEndUs = kNoSlot;    // where the last Delay was meant to end
uint64_t lastSwitchUs = 0;            // when the speaker was last switched
std::atomic<uint64_t> clockUs{0};     // the machine clock's last reading
bool switchFresh = false;             // no Delay has begun since that switch
std::vector<uint8_t> composedFrame;   // each text frame is composed here: no allocation and clearing per frame
// A Delay this long lets the backend get ready what takes it long (see BkLongPause).
constexpr uint64_t kLongPauseUs = 300000;
// What the layers above registered: the mouse driver's cursor and held buttons, the pads' wakes.
FrameCursor frameCursor = {};
bool (*buttonsHeld)() = nullptr;
std::vector<uint64_t (*)()> userWaitWakes;

uint64_t SlotOf(uint64_t us) { return us / kRefreshUs; }
uint64_t NextRefresh(uint64_t us) { return (SlotOf(us) + 1) * kRefreshUs; }

}  // namespace

void PacingResetForTests() {
    lastPresentSlot = kNoSlot;
    framesPresented = 0;
    MarkScreenChanged();
    nextMouseTurn = MouseTurn::Report;
    displayMode = DisplayMode::Text;
    shownText.clear();
    lastDelayEndUs = kNoSlot;
    lastSwitchUs = 0;
    switchFresh = false;
    clockUs = 0;
    // What the layers above registered stays: it answers from their own state, which their own
    // resets put back.
}

void RegisterFrameCursor(const FrameCursor& cursor) { frameCursor = cursor; }
void RegisterButtonsHeld(bool (*held)()) { buttonsHeld = held; }

void RegisterUserWaitWake(uint64_t (*nextWakeUs)()) {
    for (uint64_t (*registered)() : userWaitWakes)
        if (registered == nextWakeUs) return;
    userWaitWakes.push_back(nextWakeUs);
}

uint64_t SteadyClockUs(int64_t hostUs) {
    const uint64_t reading = hostUs > 0 ? static_cast<uint64_t>(hostUs) : 0;
    uint64_t last = clockUs.load(std::memory_order_relaxed);
    while (reading > last && !clockUs.compare_exchange_weak(last, reading, std::memory_order_relaxed)) {
    }
    return std::max(reading, last);
}

void SetDisplayMode(DisplayMode mode) {
    if (mode == displayMode) return;
    // What the screen showed is told before it goes (the start-up's lines before the menu).
    ReaderTurn(displayMode == DisplayMode::Graphics, BkNowUs());
    displayMode = mode;
    // The text screen's pictures are of no use to a graphics page, which is its own frame.
    shownText = std::vector<uint8_t>();
    composedFrame = std::vector<uint8_t>();
    MarkScreenChanged();
}

DisplayMode CurrentDisplayMode() { return displayMode; }
uint64_t FramesPresented() { return framesPresented; }

void NoteKeyPoll(bool foundKey) { nextMouseTurn = foundKey ? MouseTurn::Sample : MouseTurn::Wait; }

void NoteKeyTaken() { nextMouseTurn = MouseTurn::Report; }

MouseTurn TakeMouseTurn() {
    MouseTurn turn = nextMouseTurn;
    nextMouseTurn = MouseTurn::Report;
    return turn;
}

int ComposeFrame(std::vector<uint8_t>& pixels, uint32_t palette[16], bool withCursor) {
    if (displayMode == DisplayMode::Graphics) {
        pixels.resize(kPageWidth * kPageHeight);
        std::memcpy(pixels.data(), graphPage.pixels, pixels.size());
        std::copy(graphPage.palette, graphPage.palette + 16, palette);
        if (withCursor && frameCursor.drawOver) frameCursor.drawOver(pixels.data());
        return kPageHeight;
    }
    pixels.resize(kPageWidth * 400);
    TextScreenRender(pixels.data(), BkNowUs());
    std::copy(kEgaColours, kEgaColours + 16, palette);
    return 400;
}

namespace {

bool CursorShown() { return frameCursor.shown && frameCursor.shown(); }

// In text mode the picture also changes by itself (blinking), so it is compared as a whole.
bool TextPictureChanged(const std::vector<uint8_t>& pixels) {
    return pixels != shownText;
}

void PresentNow() {
    if (displayMode == DisplayMode::Graphics) {
        // The desktop's pointer stands in wherever the frame carries no cursor of the program's;
        // a lifted finger hides both, as touch has no hover.
        BkHostPointer(!CursorShown());
        // The page itself is the frame, the cursor drawn onto it only while the backend takes it.
        uint32_t palette[16];
        std::copy(graphPage.palette, graphPage.palette + 16, palette);
        // Its tiles are stamped as it comes and as it goes, so that a backend that looks only at
        // the tiles changed since its last frame sees it too.
        if (frameCursor.putOnPage) frameCursor.putOnPage(&graphPage.pixels[0][0]);
        BkShowFrame(&graphPage.pixels[0][0], kPageWidth, kPageHeight, palette);
        if (frameCursor.takeOffPage) frameCursor.takeOffPage(&graphPage.pixels[0][0]);
    } else {
        std::vector<uint8_t>& pixels = composedFrame;
        uint32_t palette[16];
        int height = ComposeFrame(pixels, palette, true);
        if (!PictureChanged() && !TextPictureChanged(pixels)) return;
        shownText = pixels;
        BkHostPointer(true);
        BkShowFrame(pixels.data(), kPageWidth, height, palette);
    }
    PictureShown();
    lastPresentSlot = SlotOf(BkNowUs());
    ++framesPresented;
}

// Something to show: the page changed, or the text picture may have.
bool MayHaveChanged() { return PictureChanged() || displayMode == DisplayMode::Text; }

}  // namespace

void PresentFrameNow() { PresentNow(); }

void PresentIfChanged() {
    if (!BkScreenUp() || !MayHaveChanged()) return;
    uint64_t slot = SlotOf(BkNowUs());
    if (lastPresentSlot != kNoSlot && slot <= lastPresentSlot) return;
    PresentNow();
}

namespace {

// Where a wait for the user that the refresh at untilUs would end may end instead: while no
// button is held, a graphics screen's wait has no end of its own and the text screen's runs to
// its blinking's next change; a registered wake (a pad's held direction's repeat) still ends it
// when it is due.
uint64_t UserWaitEndUs(uint64_t untilUs, uint64_t nowUs) {
    // A graphics screen changes by nothing but input, a break or the program: an hour stands
    // for no end.
    constexpr uint64_t kGraphicsIdleUs = 3600000000ull;
    if (!buttonsHeld || !buttonsHeld())
        untilUs = CurrentDisplayMode() == DisplayMode::Graphics ? untilUs + kGraphicsIdleUs
                                                                : std::max(untilUs, TextScreenNextChangeUs(nowUs));
    // An announcement held back (a highlight that moved too fast to be told) ends it when due.
    untilUs = std::min(untilUs, std::max(ReaderDueUs(), nowUs));
    for (uint64_t (*nextWakeUs)() : userWaitWakes) untilUs = std::min(untilUs, std::max(nextWakeUs(), nowUs));
    return untilUs;
}

// Every wait is where the frame taken last may go out: a timed one in the room it leaves (a
// tone's Delay must not be stretched by a present), a wait for the user whenever.
void WaitUntil(uint64_t untilUs) {
    const uint64_t now = BkNowUs();
    BkPresentFrame(untilUs > now ? untilUs - now : 0);
    BkWait(untilUs);
}

void WaitForUser(uint64_t refreshUs) {
    BkPresentFrame(kAnyRoom);
    BkWaitForUser(refreshUs, UserWaitEndUs(refreshUs, BkNowUs()));
}

}  // namespace

void PaceIdleTurn() {
    uint64_t now = BkNowUs();
    // The screen stands as the program waits: a screen reader hears what changed, once the
    // picture is on its way (telling it never delays the picture).
    if (BkScreenUp() && PictureChanged()) {
        if (lastPresentSlot != kNoSlot && SlotOf(now) <= lastPresentSlot) {
            WaitUntil(NextRefresh(now));
        }
        PresentNow();
        ReaderTurn(displayMode == DisplayMode::Graphics, BkNowUs());
        return;
    }
    ReaderTurn(displayMode == DisplayMode::Graphics, now);
    if (BkScreenUp() && displayMode == DisplayMode::Text) PresentIfChanged();
    WaitForUser(NextRefresh(BkNowUs()));
}

void PaceFrameBoundary() {
    uint64_t now = BkNowUs();
    // A scrolling screen's pass has ended: its lines stand complete.
    ReaderTurn(displayMode == DisplayMode::Graphics, now);
    WaitUntil(NextRefresh(now));
    if (!BkScreenUp()) return;
    // Every pass that clears its viewport is one frame, even one that drew nothing new.
    MarkScreenChanged();
    PresentNow();
}

void PaceRunEnd() {
    // On the text screen (graphics closed, or the text mode restored with graphics still
    // initialised, as a refusal leaves it) a screen that is up shows the console's text (the
    // page's does): the lines written last, with no wait after them, go out now.
    if (displayMode != DisplayMode::Text || !BkScreenUp()) return;
    MarkScreenChanged();
    PresentNow();
}

void PaceAfterRun() {
    // The text screen goes on blinking after the end, as a text console does; the graphics
    // page does not change by itself: it simply stays.
    while (displayMode == DisplayMode::Text && BkScreenUp()) {
        BkWait(TextScreenNextChangeUs(BkNowUs()));
        PresentIfChanged();
    }
    BkHalt();
}

// A tone is Sound, Delay and NoSound with nothing between them, and its length is the
// Delay's; the steps of a sweep are Sound, Delay, Sound, Delay. A busy machine (or the host
// of a virtual one) can still hold the thread up between those calls, a millisecond or two
// at times (a browser's page, far longer). As the speaker plays from a timeline well behind
// the program, a switch made that soon after a Delay's end (BkSwitchSlackUs) takes effect at
// that end, and a Delay begun that soon after a switch counts from it, so that the hold-up is
// not heard.
uint64_t SpeakerSwitchTimeUs() {
    uint64_t now = BkNowUs();
    if (lastDelayEndUs != kNoSlot && now >= lastDelayEndUs && now - lastDelayEndUs < BkSwitchSlackUs()) now = lastDelayEndUs;
    // Only the first switch after a Delay belongs to its end; the next one, after a tone
    // that ended there, comes as late as it really does.
    lastDelayEndUs = kNoSlot;
    lastSwitchUs = std::max(now, lastSwitchUs);
    switchFresh = true;
    return lastSwitchUs;
}

void PaceDelay(uint64_t us) {
    uint64_t start = BkNowUs();
    // Only the first Delay after a switch counts from it: the next ones of a row begin when
    // the one before them ended.
    if (switchFresh && start >= lastSwitchUs && start - lastSwitchUs < BkSwitchSlackUs()) start = lastSwitchUs;
    switchFresh = false;
    const uint64_t end = start + us;
    if (us >= kLongPauseUs) BkLongPause(end);
    // A frame is made only while the delay still has time left: making one as it ends would
    // stretch it (and the tone that it times) by the frame's cost.
    for (uint64_t now = BkNowUs(); now < end; now = BkNowUs()) {
        PresentIfChanged();
        now = BkNowUs();
        if (now >= end) break;
        WaitUntil(std::min(end, NextRefresh(now)));
    }
    lastDelayEndUs = end;
}
