// The run of the program: its arguments, its directory, its entry and its end.
#include "platform/dos/program_start.h"

#include "platform/dos/program_directory.h"
#include "platform/machine/machine.h"
#include "platform/system.h"

void StartProgram(const std::vector<std::string>& args) {
    SetMachineArgs(args);
    HoldProgramDirectory();
    ProgramMain();
    // The program ends only through Halt; an entry that returns ends like a normal exit.
    Halt(0);
}
