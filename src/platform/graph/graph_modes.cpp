// The graphics library's life cycle: driver registration, InitGraph, modes and their errors.
#include "platform/graph.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_driver.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/graph_text.h"
#include "platform/machine/pacing.h"
#include "platform/machine/picture_changes.h"
#include "platform/reader/screen_text.h"
#include "platform/console/textscreen.h"

namespace {

bool driverRegistered = false;  // RegisterBGIdriver accepted the EGA/VGA image
int graphMode = VGAHi;          // the mode InitGraph or SetGraphMode chose

// Adapters other than VGA that detection can report; EGA's best mode is 1 (640 x 350).
constexpr int kDriverCga = 1, kDriverEga = 3, kDriverHerc = 7;
constexpr int kModeEgaHi = 1;

}  // namespace

int RegisterBGIdriver(const unsigned char* image, std::size_t size) {
    if (!DriverImageValid(image, size)) {
        graphLastError = grInvalidDriver;
        return grInvalidDriver;
    }
    driverRegistered = true;
    return VGA;
}

namespace {

// A fresh page in the default settings, as a new graphics mode starts.
void StartGraphicsPage() {
    ResetGraphSettings();
    ResetTextSettings();
    std::memset(graphPage.pixels, 0, sizeof graphPage.pixels);
    NoteGraphicsPageCleared();
    StampRect(0, 0, kPageWidth - 1, kPageHeight - 1);
    MarkPageChanged();
}

}  // namespace

void InitGraph(int& driver, int& mode, const std::string& /*path: no driver file is ever read*/) {
    int detectedDriver = 0, detectedMode = 0;
    if (!BkVideoDetect(detectedDriver, detectedMode)) {
        driver = grNotDetected;
        graphLastError = grNotDetected;
        return;
    }
    int useMode = detectedMode;
    if (driver != Detect) {
        // Asking for a driver by number: only the EGA/VGA one is linked in, for its own adapter.
        if (driver != detectedDriver || (driver != VGA && driver != kDriverEga)) {
            driver = grNotDetected;
            graphLastError = grNotDetected;
            return;
        }
        int maxMode = driver == VGA ? VGAHi : kModeEgaHi;
        if (mode < 0 || mode > maxMode) {
            graphLastError = grInvalidMode;
            return;
        }
        useMode = mode;
    }
    if (detectedDriver == kDriverCga || detectedDriver == kDriverHerc) {
        // The adapter is named, but there is no driver for it: the caller sees what it is.
        driver = detectedDriver;
        mode = detectedMode;
        graphLastError = grFileNotFound;
        return;
    }
    if (!driverRegistered) {
        driver = grFileNotFound;
        graphLastError = grFileNotFound;
        return;
    }
    driver = detectedDriver;
    mode = useMode;
    graphMode = useMode;
    if (!graphInitialised) {
        BkVideoOpen();
        graphInitialised = true;
        SetDisplayMode(DisplayMode::Graphics);
        BkEvent("graphics on");
    } else {
        SetDisplayMode(DisplayMode::Graphics);
    }
    StartGraphicsPage();
    graphLastError = grOk;
}

int GraphResult() {
    int code = graphLastError;
    graphLastError = grOk;
    return code;
}

std::string GraphErrorMsg(int code) {
    switch (code) {
        case grOk: return "No error";
        case grNoInitGraph: return "Graphics not initialised (call InitGraph first)";
        case grNotDetected: return "No graphics hardware detected";
        case grFileNotFound: return "Device driver file not found";
        case grInvalidDriver: return "Invalid device driver file";
        case grNoLoadMem: return "Not enough memory to load the driver";
        case grNoScanMem: return "Out of memory in scan fill";
        case grNoFloodMem: return "Out of memory in flood fill";
        case grFontNotFound: return "Font file not found";
        case grNoFontMem: return "Not enough memory to load the font";
        case grInvalidMode: return "Invalid graphics mode for this driver";
        case grError: return "Graphics error";
        case grIOerror: return "Graphics input/output error";
        case grInvalidFont: return "Invalid font file";
        case grInvalidFontNum: return "Invalid font number";
        default: return "Graphics error " + std::to_string(code);
    }
}

void CloseGraph() {
    if (!graphInitialised) return;  // a second CloseGraph has nothing left to close
    BkVideoClose();
    graphInitialised = false;
    SetDisplayMode(DisplayMode::Text);
    NoteGraphicsPageCleared();
    BkEvent("graphics off");
}

void RestoreCrtMode() {
    if (!GraphReady()) return;
    SetDisplayMode(DisplayMode::Text);
    TextScreenClear();
    BkEvent("textmode");
}

void SetGraphMode(int mode) {
    if (!GraphReady()) return;
    int maxMode = kModeEgaHi;
    int d = 0, m = 0;
    if (BkVideoDetect(d, m) && d == VGA) maxMode = VGAHi;
    if (mode < 0 || mode > maxMode) {
        graphLastError = grInvalidMode;
        return;
    }
    graphMode = mode;
    StartGraphicsPage();
    SetDisplayMode(DisplayMode::Graphics);
    BkEvent("graphmode " + std::to_string(mode));
}

int GetGraphMode() {
    if (!GraphReady()) return grNoInitGraph;
    return graphMode;
}

int GetMaxX() { return kPageWidth - 1; }
int GetMaxY() { return kPageHeight - 1; }
