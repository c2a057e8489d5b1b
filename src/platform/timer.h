// The millisecond timer.
#pragma once

// Waits that many milliseconds; the screen and the input stay alive meanwhile.
void Delay(int ms);
