// The standard streams of a process that a launcher started with some of them closed.
#pragma once

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that the first file the
// program opens never becomes its console (and console text never lands in kvelin.log).
// Called first thing in main, before anything opens a file.
void OpenClosedStandardStreams();
