// The machine as a whole: command line, exit, free memory, and the program's entry.
#pragma once

#include <cstdint>
#include <string>

// The program's own entry; the platform calls it once the machine is ready.
void ProgramMain();

// The n-th command-line argument (1-based), empty when there is none; 0 is the program.
std::string ParamStr(int n);
int ParamCount();

// Ends the program with that exit code, after open files are written out and queued sound
// has played. While a break is being handled (see below), Halt (0) ends with the break's code.
[[noreturn]] void Halt(int code);

// Free memory in bytes, in all and in the largest block, clamped to 2147483647.
int32_t MemAvail();
int32_t MaxAvail();

// A break: the window closed, or SIGINT, SIGTERM or SIGHUP arrived. The handler that the
// program installs runs once, at the next wait or pause, and must end the program; Halt (0)
// inside it ends with 0 for a closed window and 128 + the signal number for a signal.
using BreakHandler = void (*)();
void SetBreakHandler(BreakHandler handler);

// The host may end the program soon without a break (a page put out of sight, which a browser
// may discard with its tab or close with itself): the handler that the program installs saves
// what the break would save, and the program goes on where it was. It runs at a wait or a
// look at the input, between two of the program's steps, never inside one.
using SuspendHandler = void (*)();
void SetSuspendHandler(SuspendHandler handler);
