// Break signals on Linux: SIGINT, SIGTERM and SIGHUP become the machine's break request.
#pragma once

// Installs the handlers; the handler only records the signal number (async-signal safe).
// SIGPIPE is ignored, so that a console piped into a closed reader ends no run midway.
void InstallBreakSignals();
