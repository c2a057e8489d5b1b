// The checks before the main cycle: version and memory, mouse detection, graphics on, disk test.
#pragma once

void RunStartupChecks();
