// Millisecond waits.
#pragma once

#include <cstdint>

void CalibrateDelay();
void WaitMs(uint16_t ms);
