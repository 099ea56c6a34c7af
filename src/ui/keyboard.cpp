/*
 * Hands out host keys a byte at a time: a key without a character gives 0, and its scan code waits
 * in pendingScanCode for the next GetKey, so a caller that gets 0 must read again.
 */
#include "ui/keyboard.h"

#include "platform/platform.h"

static struct { uint8_t pendingScanCode = 0; } keyboard = {};

void ClearPendingScanCode() {
    keyboard.pendingScanCode = 0;
}

bool KeyAvailable() {
    return keyboard.pendingScanCode != 0 || HostKeyWaiting();
}

uint8_t GetKey() {
    if (keyboard.pendingScanCode != 0) {
        uint8_t scan = keyboard.pendingScanCode;
        keyboard.pendingScanCode = 0;
        return scan;
    }
    HostKey key = HostTakeKey();
    if (key.charCode != 0) return key.charCode;
    if (key.scanCode == 0) return 3;  // Ctrl+Break
    keyboard.pendingScanCode = key.scanCode;
    return 0;
}

bool ShiftActive() {
    HostKeyWaiting();  // a look at the keyboard takes in what has arrived
    // Caps Lock reverses Shift: with both on the result is false.
    return HostShiftHeld() != HostCapsLock();
}
