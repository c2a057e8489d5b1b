// kvelin-sim: the program on the simulated PC.
#include "platform/sim/sim.h"

int main(int argc, char** argv) { return SimMain(argc, argv); }
