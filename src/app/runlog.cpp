// The run log: a header line, then one line per step that the next step completes with "OK!".
#include "app/runlog.h"

#include <cstdio>

#include "app/globals.h"
#include "platform/dosfiles.h"
#include "platform/system.h"

std::string ProgramVersionText() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", ProgramVersion);
    return buf;
}

void RemoveOldRunLog() {
    Assign(logFile, "kvelin.log");
    // Only the probe is allowed to fail: no old log is the usual case.
    if (Reset(logFile) != 0) return;
    IOCheck(Close(logFile));
    IOCheck(Erase(logFile));
}

void CreateRunLog() {
    if (noLog) return;
    logStepCounter = 0;
    IOCheck(Rewrite(logFile));
    IOCheck(WriteLn(logFile, "Logovaci soubor programu Kvelinada? (verze " + ProgramVersionText() + ")"));
    IOCheck(Flush(logFile));
}

void LogStep(const std::string& message, int32_t& counter) {
    if (noLog) return;
    // The line left open by the step before is finished only now, so an abnormal end
    // leaves the step that was under way without its OK!.
    if (counter > 0) IOCheck(WriteLn(logFile, "OK!"));
    IOCheck(Write(logFile, "\xFE "));
    IOCheck(Write(logFile, static_cast<long>(counter)));
    IOCheck(Write(logFile, " -> Pamet: "));
    IOCheck(Write(logFile, static_cast<long>(MemAvail())));
    IOCheck(Write(logFile, " (Blok: "));
    IOCheck(Write(logFile, static_cast<long>(MaxAvail())));
    IOCheck(Write(logFile, ")   "));
    IOCheck(Write(logFile, message));
    IOCheck(Write(logFile, "     "));
    // The line goes to the disk now, with the OK! before it: a run that is killed outright
    // (out of memory, a crashed session) still leaves the step that was under way.
    IOCheck(Flush(logFile));
    ++counter;
}

void CloseRunLog() {
    if (noLog) return;
    IOCheck(Close(logFile));
}
