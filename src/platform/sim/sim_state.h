// What the pieces of the simulated PC share: its options, the virtual clock and the script engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The command line's settings of the machine.
struct SimOptions {
    std::string scriptPath;          // "" runs with an empty script
    std::string tracePath;           // "" keeps the trace in memory only
    int64_t memAvail = 600000;
    int64_t maxAvail = -1;           // -1: memAvail - 16
    bool mouse = true;
    std::string adapter = "vga";
    uint64_t maxTimeMs = 3600000;
    bool cursorInShots = true;
    bool touchScreen = false;        // a touch screen and no mouse until the script moves one
    struct Fault {
        int op;            // a FileOp, as int
        std::string name;  // upper-cased
        int code;
    };
    std::vector<Fault> faults;
};

extern SimOptions simOptions;
extern uint64_t simNowUs;  // the virtual clock
extern uint64_t simClockBackUs;  // how far the script has stepped the host's clock back (clock back MS)
void SimClockReset();      // the clock back to 0

// ---- the command line ----
// Parses the simulator's options; programArgs gets what follows them (or "--").
// On a bad option returns false with a message for stderr.
bool SimParseOptions(const std::vector<std::string>& args, SimOptions& options,
                     std::vector<std::string>& programArgs, std::string& error);
// A whole decimal number from lo to hi that is all of s, as the options and the script take them.
bool SimParseNumber(const std::string& s, long long lo, long long hi, long long& out);

// ---- the devices' tables, as --adapter and --fault name them ----
// What --adapter accepts, "none" included.
bool SimAdapterKnown(const std::string& name);
std::string SimAdapterNames();  // "vga, ega, cga, herc or none"
// A fault op's name ("open", ...) as its FileOp number, or -1.
int SimFaultOpByName(const std::string& op);
// "open, create, read, write, close, erase or attr" (with another word before the last one).
std::string SimFaultOpNames(const char* lastSeparator = " or ");
// A file name as the fault table compares it: upper-cased, as DOS sees names.
std::string SimFaultName(const std::string& name);

// ---- the trace ----
bool SimOpenTrace(const std::string& path, std::string& error);
void SimTraceReset(bool inMemory);  // no trace file; inMemory keeps the lines for SimTraceText
void SimTrace(const std::string& event);  // "<ms with three decimals> <event>"
void SimFlushTrace();
// Ends the run from inside the simulator (script used up, time cap, spinning): writes the
// open text files out, prints the reason on stderr, traces the exit and exits.
[[noreturn]] void SimEndRun(int code, const std::string& reason);

// ---- the script ----
// Runs the actions that are due now. idlePoint: the program is waiting for input.
// Returns true when an input action ran.
bool SimScriptRunDue(bool idlePoint);
// The clock time at which the pending `wait` ends, or UINT64_MAX when none is pending.
uint64_t SimScriptWakeUs();
// True when every action has run and nothing more can happen.
bool SimScriptUsedUp();
void SimScriptReset();

// ---- the devices ----
void SimDevicesReset();
// Writes the picture as now shown to a PNG file; false with a reason on failure.
bool SimWriteScreenshot(const std::string& path, std::string& error);
// The colour index at a page pixel (in text mode, of the text picture); -1 outside it.
int SimPixelAt(int x, int y);
