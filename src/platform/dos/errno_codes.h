// The DOS code for a failed POSIX call, shared by the POSIX files of the DOS file layer.
#pragma once

// The DOS code for errno err, with fallback for anything unexpected.
int DosCodeForErrno(int err, int fallback);
