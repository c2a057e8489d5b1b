// Break requests from the system (Ctrl+C, Ctrl+Break, a terminal or console closed, a request to
// end) become the machine's break request; one implementation per system.
#pragma once

#include <functional>

// Installs the handlers; a handler only records the break. On POSIX systems SIGINT, SIGTERM and
// SIGHUP are breaks and SIGPIPE is ignored, so that a console piped into a closed reader ends no
// run midway. wake, when given, is called after each break from a thread of its own (never from
// a signal handler), to wake a wait that the break itself does not end (one that retries).
void InstallBreakSignals(void (*wake)() = nullptr);

// Runs body so that the threads it starts never take a break, which must reach the program's
// own thread to cut its waits short.
void WithoutBreaks(const std::function<void()>& body);
