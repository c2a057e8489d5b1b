// The program's directory, held by one run at a time.
#pragma once

// Takes the current directory for this run before the program touches any file in it. When
// another run holds it, writes the one-line console message and ends with exit code 1. Then
// removes the scratch files that killed runs left in it.
void HoldProgramDirectory();
