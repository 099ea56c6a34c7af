// The command number of the script line that is running, for handlers that
// serve a range of numbers from one dispatch row.
#pragma once

#include <cstdint>

// The number in the first field of line currentLine; 0 when that line holds
// none.
uint8_t RunningCommandNumber();
