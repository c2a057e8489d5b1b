// The whole neutral machine back at its start, for tests that run the platform in-process.
// Only code under src/platform includes this.
#pragma once

// Puts the neutral machine back to its start-up state: key buffer, breaks and exit, mouse
// driver, game pads, pacing.
void MachineResetForTests();
