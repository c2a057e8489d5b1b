// The simulated PC's devices: adapter, display, speaker, console, mouse, disk faults and memory.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input/mousedrv.h"
#include "platform/sim/sim_state.h"

namespace {

// What --adapter puts in the machine: the driver and mode that detection reports.
struct AdapterRow {
    const char* name;
    int driver;
    int mode;
};
constexpr AdapterRow kAdapters[] = {
    {"vga", 9, 2},
    {"ega", 3, 1},
    {"cga", 1, 4},
    {"herc", 7, 0},
};

bool videoOpen = false;
std::vector<uint8_t> lastFrame;  // the colour indices last shown
uint32_t lastPalette[16] = {};
int lastFrameHeight = 0;
uint64_t framesShown = 0;
double speakerHz = 0;
int consoleAttr = -1;  // none set yet, so the first colour is always traced
void (*frameHook)(const uint8_t*, int, int) = nullptr;  // SimSetFrameHookForTests

// The file operations that --fault names, in FileOp order.
constexpr const char* kFaultOps[] = {"open", "create", "read", "write", "close", "erase", "attr"};

// "a, b or c".
std::string JoinNames(const std::vector<std::string>& names, const char* lastSeparator) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? lastSeparator : ", ";
        list += names[i];
    }
    return list;
}

}  // namespace

// "none" is a machine without a graphics adapter: detection finds nothing.
bool SimAdapterKnown(const std::string& name) {
    for (const auto& a : kAdapters)
        if (name == a.name) return true;
    return name == "none";
}

std::string SimAdapterNames() {
    std::vector<std::string> names;
    for (const auto& a : kAdapters) names.push_back(a.name);
    names.push_back("none");
    return JoinNames(names, " or ");
}

int SimFaultOpByName(const std::string& op) {
    for (int i = 0; i < static_cast<int>(std::size(kFaultOps)); ++i)
        if (op == kFaultOps[i]) return i;
    return -1;
}

std::string SimFaultOpNames(const char* lastSeparator) {
    return JoinNames(std::vector<std::string>(std::begin(kFaultOps), std::end(kFaultOps)), lastSeparator);
}

std::string SimFaultName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void SimDevicesReset() {
    videoOpen = false;
    lastFrame.clear();
    std::memset(lastPalette, 0, sizeof lastPalette);
    lastFrameHeight = 0;
    framesShown = 0;
    speakerHz = 0;
    consoleAttr = -1;
}

bool BkVideoDetect(int& driver, int& mode) {
    for (const auto& a : kAdapters) {
        if (simOptions.adapter == a.name) {
            driver = a.driver;
            mode = a.mode;
            return true;
        }
    }
    return false;
}

void BkVideoOpen() { videoOpen = true; }
void BkVideoClose() { videoOpen = false; }
bool BkScreenUp() { return videoOpen; }

void BkShowFrame(const uint8_t* pixels, int width, int height, const uint32_t* palette) {
    lastFrame.assign(pixels, pixels + static_cast<size_t>(width) * height);
    std::memcpy(lastPalette, palette, sizeof lastPalette);
    lastFrameHeight = height;
    SimTrace("frame " + std::to_string(++framesShown));
    if (frameHook) frameHook(pixels, width, height);
}

// A frame is shown as it is taken.
void BkPresentFrame(uint64_t) {}

void SimSetFrameHookForTests(void (*hook)(const uint8_t* pixels, int width, int height)) { frameHook = hook; }

// Sound and silence are traced by the speaker code itself; the machine only keeps the tone.
void BkSpeaker(double hz, uint64_t) { speakerHz = hz; }

// The same window as the real PC's, so that both pace a tone alike.
uint64_t BkSwitchSlackUs() { return 5000; }

// Flushed at once, so that the console and the simulator's messages on stderr keep their order.
void BkConsoleWrite(const std::string& cp852) {
    std::fwrite(cp852.data(), 1, cp852.size(), stdout);
    std::fflush(stdout);
}

void BkConsoleColor(int attr) {
    if (attr == consoleAttr) return;
    consoleAttr = attr;
    SimTrace("textcolor " + std::to_string(attr));
}

void BkConsoleClear() { SimTrace("clrscr"); }

bool BkMousePresent() { return simOptions.mouse; }

void BkMouseWarp(int x, int y) { MouseDevMove(x, y); }

// The simulated PC has no desktop around its screen.
void BkHostPointer(bool) {}

int BkFileFault(FileOp op, const std::string& name) {
    if (simOptions.faults.empty()) return 0;
    std::string upper = SimFaultName(name);
    for (const auto& f : simOptions.faults)
        if (f.op == static_cast<int>(op) && f.name == upper) return f.code;
    return 0;
}

void BkMemory(int64_t& available, int64_t& largestBlock) {
    available = simOptions.memAvail;
    largestBlock = simOptions.maxAvail >= 0 ? simOptions.maxAvail
                                            : (simOptions.memAvail > 16 ? simOptions.memAvail - 16 : 0);
}

// The simulated disk keeps what it is given at once.
int BkFileSaved(FileOp, const std::string&) { return 0; }

void SimAddFault(const std::string& op, const std::string& name, int code) {
    int n = SimFaultOpByName(op);
    if (n >= 0) simOptions.faults.push_back({n, SimFaultName(name), code});
}
