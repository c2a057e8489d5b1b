// The simulated PC's entry: options, script and trace, then the program.
#pragma once

int SimMain(int argc, char** argv);
