// kvelin-sim's command line, and the start of a simulated run: options, script, trace, then the program.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos/program_start.h"
#include "platform/host/signals.h"
#include "platform/host/standard_streams.h"
#include "platform/input/mousedrv.h"
#include "platform/input/gamepad.h"
#include "platform/input/mousedrv.h"
#include "platform/machine/machine.h"
#include "platform/machine/pacing.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_state.h"

// Turns the command line into simOptions, loads the script, opens the trace and then hands what is
// left of the arguments to the program. SimMain takes these steps in that order, and a failure in
// one of them returns 2 before the program starts. simOptions is shared state: the clock reads its
// time cap from it, and the devices their adapter, mouse, memory and faults while the program
// runs. In-process tests skip SimMain and start from SimResetForTests instead.
SimOptions simOptions;

namespace {

// The options, with the names of the devices' tables filled in.
std::string Usage() {
    // Only the adapter and operation names come from the tables; the defaults in brackets are
    // typed here, so a changed default must be changed here too.
    return "usage: kvelin-sim [options] [--] [program arguments]\n"
           "  --script FILE        actions to play (keys, mouse, waits, screenshots)\n"
           "  --trace FILE         write the machine's events there\n"
           "  --memavail N         free memory in bytes (600000)\n"
           "  --maxavail N         largest free block (memavail - 16)\n"
           "  --no-mouse           no mouse driver\n"
           "  --adapter A          " + SimAdapterNames() + " (vga)\n"
           "  --fault OP:NAME:CODE make that file operation fail with that DOS error\n"
           "                       (OP: " + SimFaultOpNames(", ") + ")\n"
           "  --max-time MS        end the run after that much virtual time (3600000)\n"
           "  --no-cursor          leave the mouse cursor out of screenshots\n"
           "  --touch-screen       a touch screen: no cursor drawn until the script uses the mouse\n";
}

// Splits at the first and the last colon, so the name may hold colons itself: open:a:b:5 gives
// open, a:b and 5. The general message is set in advance for the plain returns below and cleared
// on success.
bool ParseFault(const std::string& text, SimOptions::Fault& fault, std::string& error) {
    size_t a = text.find(':'), b = text.rfind(':');
    error = "--fault needs OP:NAME:CODE, such as open:kvelin.ini:5, not \"" + text + "\"";
    if (a == std::string::npos || a == b) return false;
    std::string op = text.substr(0, a), name = text.substr(a + 1, b - a - 1), code = text.substr(b + 1);
    fault.op = SimFaultOpByName(op);
    if (fault.op < 0) {
        error = "--fault: unknown operation \"" + op + "\" (" + SimFaultOpNames() + ")";
        return false;
    }
    if (name.empty()) return false;
    long long n = 0;
    // Zero is refused because BkFileFault returns 0 for no fault.
    if (!SimParseNumber(code, 1, 255, n)) {
        error = "--fault: the DOS error must be a number from 1 to 255, not \"" + code + "\"";
        return false;
    }
    // Stored in upper case because BkFileFault raises the name it is asked about before comparing.
    fault.name = SimFaultName(name);
    fault.code = static_cast<int>(n);
    error.clear();
    return true;
}

// An empty file counts as read: inserting nothing sets the fail state of s, not of the input
// stream tested at the end.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

}  // namespace

// The whole string must be the number: 12x fails because parsing stops before its end, and an
// empty string, a leading space or a plus sign fails too. out is written only on success.
bool SimParseNumber(const std::string& s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Fills o as it goes, so a failure leaves the options before the bad one set. A repeated option
// overrides the earlier one, but faults add up, and for the same operation and name the first
// wins.
bool SimParseOptions(const std::vector<std::string>& args, SimOptions& o, std::vector<std::string>& programArgs,
                     std::string& error) {
    bool maxAvailGiven = false;
    size_t i = 0;
    // Moves i onto the value, so that the loop's own step then passes it. The value is taken as it
    // stands, even if it begins with two dashes.
    auto value = [&](const std::string& opt, std::string& v) {
        if (i + 1 >= args.size()) {
            error = opt + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        long long n = 0;
        if (a == "--") {
            ++i;
            break;
        }
        // An argument with a single dash ends the options as well, so -x goes to the program.
        if (a.compare(0, 2, "--") != 0) break;  // the program's own arguments begin
        if (a == "--script") {
            if (!value(a, v)) return false;
            o.scriptPath = v;
        } else if (a == "--trace") {
            if (!value(a, v)) return false;
            o.tracePath = v;
        } else if (a == "--memavail" || a == "--maxavail") {
            if (!value(a, v)) return false;
            if (!SimParseNumber(v, 0, 1LL << 40, n)) {
                error = a + " needs a number of bytes, not \"" + v + "\"";
                return false;
            }
            if (a == "--memavail") {
                o.memAvail = n;
            } else {
                o.maxAvail = n;
                maxAvailGiven = true;
            }
        } else if (a == "--no-mouse") {
            o.mouse = false;
        } else if (a == "--adapter") {
            if (!value(a, v)) return false;
            if (!SimAdapterKnown(v)) {
                error = "--adapter must be " + SimAdapterNames() + ", not \"" + v + "\"";
                return false;
            }
            o.adapter = v;
        } else if (a == "--fault") {
            if (!value(a, v)) return false;
            SimOptions::Fault f;
            if (!ParseFault(v, f, error)) return false;
            o.faults.push_back(f);
        } else if (a == "--max-time") {
            if (!value(a, v)) return false;
            // The upper limit leaves room for CapUs, which multiplies the milliseconds by 1000 in
            // 64 bits.
            if (!SimParseNumber(v, 0, 1LL << 40, n)) {
                error = "--max-time needs a number of milliseconds, not \"" + v + "\"";
                return false;
            }
            o.maxTimeMs = static_cast<uint64_t>(n);
        } else if (a == "--no-cursor") {
            o.cursorInShots = false;
        } else if (a == "--touch-screen") {
            o.touchScreen = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // A negative value makes BkMemory work the block out from memAvail, wherever --memavail stood:
    // 600000 gives 599984.
    if (!maxAvailGiven) o.maxAvail = -1;
    programArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return true;
}

// Keyboard, mouse and pad keep state outside the simulator's own files, so they are emptied here
// too; a key left over would otherwise reach the next test.
void SimResetForTests() {
    simOptions = SimOptions{};
    SimClockReset();
    // The machine's steady reading of the clock starts again with it.
    PacingResetForTests();
    SimScriptReset();
    SimDevicesReset();
    SimTraceReset(true);
    while (!KbdEmpty()) KbdPop();
    MouseDevButtons(0);
    PadResetForTests();
}

int SimMain(int argc, char** argv) {
    OpenClosedStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc), programArgs;
    std::string error;
    // Help is recognised only as the sole argument; beside others, --help is an unknown option and
    // -h begins the program's arguments.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage().c_str(), stderr);
        return 0;
    }
    if (!SimParseOptions(args, simOptions, programArgs, error)) {
        std::fprintf(stderr, "kvelin-sim: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (!simOptions.scriptPath.empty()) {
        std::string text;
        if (!ReadFile(simOptions.scriptPath, text)) {
            std::fprintf(stderr, "kvelin-sim: cannot read the script %s\n", simOptions.scriptPath.c_str());
            return 2;
        }
        if (!SimLoadScript(text, error)) {
            std::fprintf(stderr, "kvelin-sim: %s: %s\n", simOptions.scriptPath.c_str(), error.c_str());
            return 2;
        }
    }
    // Opened after the script has parsed, so a bad script leaves an existing trace file alone.
    if (!simOptions.tracePath.empty() && !SimOpenTrace(simOptions.tracePath, error)) {
        std::fprintf(stderr, "kvelin-sim: %s\n", error.c_str());
        return 2;
    }
    // The breaks of the real PC, and a console piped into a closed reader ends no run midway.
    InstallBreakSignals();
    if (simOptions.touchScreen) MouseDevTouchScreen();
    std::vector<std::string> machineArgs = {"kvelin"};
    machineArgs.insert(machineArgs.end(), programArgs.begin(), programArgs.end());
    StartProgram(machineArgs);
}
