#include "ui/timer.h"

#include "platform/platform.h"
#include "ui/keyboard.h"

// The host clock needs no calibration; the look-ahead key starts empty.
void CalibrateDelay() {
    ClearPendingScanCode();
}

void WaitMs(uint16_t ms) {
    if (ms > 0) HostWaitMs(ms);
}
