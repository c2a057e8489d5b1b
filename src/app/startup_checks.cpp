// Start-up checks: version and free memory on the console, mouse detection, VGA mode, disk test.
#include "app/startup_checks.h"

#include "app/globals.h"
#include "app/runlog.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

// The free memory that the program needs to run.
constexpr int32_t kRequiredMemory = 100000;

void CheckMemory() {
    ConWriteLn();
    LogStep("Kontrola volne pameti", logStepCounter);
    ConWriteLn("Kvelinada v" + ProgramVersionText());
    ConWriteLn();
    ConWriteLn("Inicializuji ...");
    int32_t free = MemAvail();
    ConWrite(static_cast<long>(free));
    ConWriteLn("B volne pameti");
    if (free < kRequiredMemory) {
        // The shortfall is reckoned against the same requirement that the test applies.
        ConWrite("Nedostatek pameti pro program (");
        ConWrite(static_cast<long>(kRequiredMemory) - static_cast<long>(free));
        ConWriteLn("B chybi) !!!");
        CloseRunLog();
        Halt(1);
    }
}

void DetectMouse() {
    if (ParamStr(1) == "/nomouse" || ParamStr(2) == "/nomouse") return;
    LogStep("Detekce mysi", logStepCounter);
    ConWrite("Detekuji mys... ");
    Delay(666);
    int buttons = 0;
    // Only shown here; the start-up sequence resets the driver again to enable it.
    ConWriteLn(MouseReset(buttons) ? "Nalezena!" : "Nenalezena!");
    Delay(333);
}

void StartGraphics() {
    LogStep("Aktivace grafiky", logStepCounter);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, " ");
    if (GraphResult() != grOk || driver != VGA || mode != VGAHi) {
        // Another adapter may have left some graphics mode on: leave it so the line can be read.
        CloseGraph();
        ConWriteLn("Nelze aktivovat graficky mod VGA !");
        CloseRunLog();
        Halt(1);
    }
}

// Writes one blank into a scratch file and reads it back; every step is tried even after a failure.
void CheckDisk() {
    bool failed = false;
    LogStep("Kontrola I/O operaci na disku", logStepCounter);
    TextFile scratch;
    Assign(scratch, "temp.tmp");
    std::string readBack;
    if (Rewrite(scratch) != 0) failed = true;
    if (Write(scratch, " ") != 0) failed = true;
    if (Close(scratch) != 0) failed = true;
    if (Reset(scratch) != 0) failed = true;
    if (ReadLn(scratch, readBack) != 0) failed = true;
    if (Close(scratch) != 0) failed = true;
    if (Erase(scratch) != 0) failed = true;
    if (readBack != " ") failed = true;
    if (failed) {
        CloseGraph();  // the test ran in graphics mode; the line must be readable
        ConWriteLn("Nelze provadet R/W oprace na disku !!!");
        CloseRunLog();
        Halt(2);
    }
}

}  // namespace

void RunStartupChecks() {
    CheckMemory();
    Delay(777);
    DetectMouse();
    StartGraphics();
    CheckDisk();
}
