// The script of the simulated PC: its lines parsed into actions, and the engine that runs them
// at idle points and when a `wait` has run out.
#include <charconv>
#include <csignal>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp852.h"
#include "platform/input/gamepad.h"
#include "platform/input/keytable.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"

namespace {

enum class ActKind { Keys, Mouse, Buttons, Click, Touch, Lift, Tap, Wait, Screenshot, Pixel, Suspend, Signal, Pad, ClockBack };
enum class PadDo { Connect, Remove, Press, Release, Stick };

struct Action {
    ActKind kind;
    int line = 0;
    std::vector<unsigned char> codes;  // Keys
    int x = 0, y = 0;                  // Mouse, Touch, Tap, Pixel
    int mask = 0;                      // Buttons; the signal number of Signal
    uint64_t ms = 0;                   // Wait
    std::string path;                  // Screenshot
    PadDo pad = PadDo::Connect;        // Pad: what happens to pad number mask
    PadButton button = PadButton::A;   // Pad: Press, Release
    double stickX = 0, stickY = 0;     // Pad: Stick
};

// The pad's buttons by their script names.
struct PadButtonName {
    const char* name;
    PadButton button;
};
constexpr PadButtonName kPadButtons[] = {
    {"A", PadButton::A}, {"B", PadButton::B}, {"X", PadButton::X}, {"Y", PadButton::Y},
    {"Back", PadButton::Back}, {"Select", PadButton::Back}, {"Guide", PadButton::Guide},
    {"Start", PadButton::Start}, {"LeftStick", PadButton::LeftStick}, {"RightStick", PadButton::RightStick},
    {"LeftShoulder", PadButton::LeftShoulder}, {"RightShoulder", PadButton::RightShoulder},
    {"Up", PadButton::DpadUp}, {"Down", PadButton::DpadDown}, {"Left", PadButton::DpadLeft},
    {"Right", PadButton::DpadRight},
};

std::set<int> padsPlugged;  // while parsing: the pads that the script has connected so far

constexpr uint64_t kNoWake = UINT64_MAX;

std::vector<Action> actions;
size_t nextAction = 0;
bool awaitIdle = true;        // input ran (or none yet): the rest waits for the program to idle
uint64_t waitEndUs = kNoWake;  // a `wait` is running until then

bool ParseStick(const std::string& s, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !(v >= -1.0 && v <= 1.0)) return false;
    out = v;
    return true;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

// The CP852 codes of a script's UTF-8 text; false when a character is not in the code page.
bool TextCodes(const std::string& utf8, std::vector<unsigned char>& codes) {
    bool all = true;
    std::string cp = Utf8ToCp852(utf8, &all);
    if (!all) return false;
    for (char c : cp) codes.push_back(static_cast<unsigned char>(c));
    return true;
}

// Parses one line; an empty result with no error is a blank or comment line.
bool ParseLine(const std::string& raw, int lineNo, std::vector<Action>& out, std::string& error) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    line = line.substr(start);
    size_t sp = line.find_first_of(" \t");
    std::string verb = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    std::vector<std::string> args = Words(rest);
    Action a{};
    a.line = lineNo;
    long long v = 0, w = 0;
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(lineNo) + ": " + msg;
        return false;
    };

    if (verb == "key") {
        if (args.size() != 1) return fail("key needs one key name, such as Enter or q");
        a.kind = ActKind::Keys;
        unsigned char codes[2];
        int count = 0;
        std::vector<unsigned char> single;
        // One character stands for itself; anything longer is a key name.
        if (TextCodes(args[0], single) && single.size() == 1) {
            a.codes = single;
        } else if (DosKeyCodesByName(args[0], codes, count) && count > 0) {
            a.codes.assign(codes, codes + count);
        } else {
            return fail("unknown key \"" + args[0] + "\"");
        }
    } else if (verb == "code") {
        if (args.empty()) return fail("code needs one or more numbers from 0 to 255");
        a.kind = ActKind::Keys;
        for (auto& s : args) {
            if (!SimParseNumber(s, 0, 255, v)) return fail("bad code \"" + s + "\" (a number from 0 to 255)");
            a.codes.push_back(static_cast<unsigned char>(v));
        }
    } else if (verb == "type") {
        std::string text = rest;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        if (text.empty()) return fail("type needs the text to type");
        a.kind = ActKind::Keys;
        if (!TextCodes(rest, a.codes)) return fail("type: a character of the text is not in code page 852");
    } else if (verb == "mouse") {
        if (args.size() != 2 || !SimParseNumber(args[0], -100000, 100000, v) || !SimParseNumber(args[1], -100000, 100000, w))
            return fail("mouse needs X and Y, whole numbers");
        a.kind = ActKind::Mouse;
        a.x = static_cast<int>(v);
        a.y = static_cast<int>(w);
    } else if (verb == "tap") {
        if ((args.size() != 2 && args.size() != 3) || !SimParseNumber(args[0], -100000, 100000, v) ||
            !SimParseNumber(args[1], -100000, 100000, w))
            return fail("tap needs X and Y, whole numbers, and may take a time in milliseconds");
        a.x = static_cast<int>(v);
        a.y = static_cast<int>(w);
        if (args.size() == 2) {
            a.kind = ActKind::Tap;
            out.push_back(a);
            return true;
        }
        long long ms = 0;
        if (!SimParseNumber(args[2], 0, 1000000000, ms)) return fail("tap: the time is milliseconds, a whole number");
        // A finger down for exactly that long: the touch, the time, then the lift.
        Action touch = a, wait = a, lift = a;
        touch.kind = ActKind::Touch;
        wait.kind = ActKind::Wait;
        wait.ms = static_cast<uint64_t>(ms);
        lift.kind = ActKind::Lift;
        out.push_back(touch);
        out.push_back(wait);
        out.push_back(lift);
        return true;
    } else if (verb == "press" || verb == "release" || verb == "click") {
        if (!args.empty()) return fail(verb + " takes nothing after it");
        if (verb == "click") {
            a.kind = ActKind::Click;
        } else {
            a.kind = ActKind::Buttons;
            a.mask = verb == "press" ? 1 : 0;
        }
    } else if (verb == "buttons") {
        if (args.size() != 1 || !SimParseNumber(args[0], 0, 7, v)) return fail("buttons needs a mask from 0 to 7");
        a.kind = ActKind::Buttons;
        a.mask = static_cast<int>(v);
    } else if (verb == "hold") {
        if (args.size() != 1 || !SimParseNumber(args[0], 0, 1000000000, v))
            return fail("hold needs a time in milliseconds, a whole number");
        // Held for exactly that long: the press, the time, then the release.
        Action press = a, wait = a, release = a;
        press.kind = ActKind::Buttons;
        press.mask = 1;
        wait.kind = ActKind::Wait;
        wait.ms = static_cast<uint64_t>(v);
        release.kind = ActKind::Buttons;
        release.mask = 0;
        out.push_back(press);
        out.push_back(wait);
        out.push_back(release);
        return true;
    } else if (verb == "wait") {
        if (args.size() != 1 || !SimParseNumber(args[0], 0, 1000000000, v))
            return fail("wait needs a time in milliseconds, a whole number");
        a.kind = ActKind::Wait;
        a.ms = static_cast<uint64_t>(v);
    } else if (verb == "screenshot") {
        if (args.size() != 1 || args[0].size() < 5 ||
            (args[0].compare(args[0].size() - 4, 4, ".png") != 0 && args[0].compare(args[0].size() - 4, 4, ".PNG") != 0))
            return fail("screenshot needs one file name ending in .png");
        a.kind = ActKind::Screenshot;
        a.path = args[0];
    } else if (verb == "pixel") {
        if (args.size() != 2 || !SimParseNumber(args[0], 0, 639, v) || !SimParseNumber(args[1], 0, 479, w))
            return fail("pixel needs X from 0 to 639 and Y from 0 to 479");
        a.kind = ActKind::Pixel;
        a.x = static_cast<int>(v);
        a.y = static_cast<int>(w);
    } else if (verb == "clock") {
        if (args.size() != 2 || args[0] != "back" || !SimParseNumber(args[1], 1, 1000000000, v))
            return fail("clock needs back and a time in milliseconds, a whole number");
        a.kind = ActKind::ClockBack;
        a.ms = static_cast<uint64_t>(v);
    } else if (verb == "suspend") {
        if (!args.empty()) return fail("suspend takes nothing after it");
        a.kind = ActKind::Suspend;
    } else if (verb == "signal") {
        // The signals that the host turns into a break; others would end the simulator itself.
        if (args.size() != 1 || !SimParseNumber(args[0], 1, 64, v) || (v != 1 && v != 2 && v != 15))
            return fail("signal needs 1 (hang-up), 2 (interrupt) or 15 (terminate)");
        a.kind = ActKind::Signal;
        a.mask = static_cast<int>(v);
    } else if (verb == "pad") {
        // pad [N] connect | remove | press BUTTON | release BUTTON | stick X Y | centre
        a.kind = ActKind::Pad;
        size_t i = 0;
        if (!args.empty() && SimParseNumber(args[0], 0, 15, v)) {
            a.mask = static_cast<int>(v);
            i = 1;
        }
        std::string what = i < args.size() ? args[i] : "";
        size_t more = args.size() - (i < args.size() ? i + 1 : args.size());
        if (what == "connect" || what == "remove" || what == "centre" || what == "center") {
            if (more != 0) return fail("pad " + what + " takes nothing after it");
            a.pad = what == "connect" ? PadDo::Connect : what == "remove" ? PadDo::Remove : PadDo::Stick;
        } else if (what == "press" || what == "release") {
            if (more != 1) return fail("pad " + what + " needs a button: A, B, X, Y, Back, Start, Guide, LeftShoulder, RightShoulder, Up, Down, Left, Right, LeftStick, RightStick");
            const std::string& name = args[i + 1];
            bool known = false;
            for (const PadButtonName& b : kPadButtons)
                if (name == b.name) {
                    a.button = b.button;
                    known = true;
                }
            if (!known) return fail("unknown pad button \"" + name + "\"");
            a.pad = what == "press" ? PadDo::Press : PadDo::Release;
        } else if (what == "stick") {
            if (more != 2 || !ParseStick(args[i + 1], a.stickX) || !ParseStick(args[i + 2], a.stickY))
                return fail("pad stick needs X and Y from -1 to 1 (y downwards)");
            a.pad = PadDo::Stick;
        } else {
            return fail("pad needs connect, remove, press BUTTON, release BUTTON, stick X Y or centre");
        }
        // A pad that is not plugged in sends nothing: a script that says otherwise is wrong.
        bool plugged = padsPlugged.count(a.mask) != 0;
        if (a.pad == PadDo::Connect) {
            if (plugged) return fail("pad " + std::to_string(a.mask) + " is connected already");
            padsPlugged.insert(a.mask);
        } else if (!plugged) {
            return fail("pad " + std::to_string(a.mask) + " is not connected (pad connect first)");
        } else if (a.pad == PadDo::Remove) {
            padsPlugged.erase(a.mask);
        }
    } else {
        return fail("unknown action \"" + verb + "\"");
    }
    out.push_back(a);
    return true;
}

void RunAction(const Action& a) {
    switch (a.kind) {
    case ActKind::Keys:
        for (unsigned char c : a.codes) {
            SimTrace("key " + std::to_string(c));
            KbdPush(c);
        }
        break;
    case ActKind::Mouse:
        MouseDevMouseSeen();
        MouseDevMove(a.x, a.y);
        break;
    case ActKind::Buttons:
        MouseDevMouseSeen();
        MouseDevButtons(a.mask);
        break;
    case ActKind::Click:
        // The device remembers the press until the next sample, so both halves count as one click.
        MouseDevMouseSeen();
        MouseDevButtons(1);
        MouseDevButtons(0);
        break;
    case ActKind::Touch:
        MouseDevMove(a.x, a.y);
        MouseDevButtons(1);
        break;
    case ActKind::Lift:
        MouseDevButtons(0);
        MouseDevTouchEnded();
        break;
    case ActKind::Tap:
        // As a click: the device keeps the press for the next sample, which sees the tap where it was.
        MouseDevMove(a.x, a.y);
        MouseDevButtons(1);
        MouseDevButtons(0);
        MouseDevTouchEnded();
        break;
    case ActKind::Wait:
        waitEndUs = simNowUs + a.ms * 1000;
        break;
    case ActKind::Screenshot: {
        std::string error;
        if (!SimWriteScreenshot(a.path, error))
            std::fprintf(stderr, "kvelin-sim: line %d: no screenshot: %s\n", a.line, error.c_str());
        break;
    }
    case ActKind::Signal:
        // Raised in this very process: its handler requests the break, as for a signal from outside.
        std::raise(a.mask);
        break;
    case ActKind::Pad:
        switch (a.pad) {
        case PadDo::Connect: PadConnect(a.mask); break;
        case PadDo::Remove: PadRemove(a.mask); break;
        case PadDo::Press: PadButtonChange(a.mask, a.button, true); break;
        case PadDo::Release: PadButtonChange(a.mask, a.button, false); break;
        case PadDo::Stick:
            PadAxisChange(a.mask, PadAxis::LeftX, a.stickX);
            PadAxisChange(a.mask, PadAxis::LeftY, a.stickY);
            break;
        }
        break;
    case ActKind::Suspend:
        // What a host that may end the program without a break (a hidden page) asks for.
        SimTrace("suspend");
        RunSuspendHandler();
        break;
    case ActKind::ClockBack:
        // The host's clock steps back (one that is set, a virtual machine's): the machine's holds.
        simClockBackUs += a.ms * 1000;
        SimTrace("clock back " + std::to_string(a.ms));
        break;
    case ActKind::Pixel:
        SimTrace("pixel " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
                 std::to_string(SimPixelAt(a.x, a.y)));
        break;
    }
}

// A signal counts as input: the script then waits for the program to idle after its break.
bool IsInput(ActKind k) {
    return k == ActKind::Keys || k == ActKind::Mouse || k == ActKind::Buttons || k == ActKind::Click ||
           k == ActKind::Touch || k == ActKind::Lift || k == ActKind::Tap || k == ActKind::Signal ||
           k == ActKind::Pad;
}

}  // namespace

bool SimLoadScript(const std::string& text, std::string& error) {
    std::vector<Action> parsed;
    padsPlugged.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!ParseLine(line, lineNo, parsed, error)) return false;
    }
    actions = std::move(parsed);
    nextAction = 0;
    awaitIdle = true;
    waitEndUs = kNoWake;
    return true;
}

void SimScriptReset() {
    actions.clear();
    nextAction = 0;
    awaitIdle = true;
    waitEndUs = kNoWake;
}

bool SimScriptRunDue(bool idlePoint) {
    bool input = false;
    if (idlePoint) awaitIdle = false;
    while (nextAction < actions.size()) {
        if (waitEndUs != kNoWake) {
            if (simNowUs < waitEndUs) break;
            waitEndUs = kNoWake;
        }
        const Action& a = actions[nextAction];
        // After input the script waits for the program to idle again; a `wait` instead starts
        // counting at once, so that keys can reach a screen that never idles.
        if (awaitIdle && a.kind != ActKind::Wait) break;
        ++nextAction;
        awaitIdle = false;
        RunAction(a);
        if (IsInput(a.kind)) {
            input = true;
            awaitIdle = true;
        }
    }
    // A `wait` at the very end still has to run out.
    if (nextAction >= actions.size() && waitEndUs != kNoWake && simNowUs >= waitEndUs) waitEndUs = kNoWake;
    return input;
}

uint64_t SimScriptWakeUs() { return waitEndUs; }

bool SimScriptUsedUp() { return nextAction >= actions.size() && waitEndUs == kNoWake && !awaitIdle; }
