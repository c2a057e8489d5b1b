// Break signals on Linux: SIGINT, SIGTERM and SIGHUP become the machine's break request.
#pragma once

#include <signal.h>

// Installs the handlers; the handler only records the signal number (async-signal safe).
// SIGPIPE is ignored, so that a console piped into a closed reader ends no run midway.
// wakeFd, when not -1, gets one byte per signal as well: a thread that reads it can wake a
// wait that the signal itself does not end (one that retries after EINTR).
void InstallBreakSignals(int wakeFd = -1);

// Blocks the break signals in the calling thread and returns the mask it had: threads started
// until RestoreSignalMask (they inherit the mask) never take a break, which must reach the
// program's own thread to cut its waits short.
sigset_t BlockBreakSignals();
void RestoreSignalMask(const sigset_t& before);
