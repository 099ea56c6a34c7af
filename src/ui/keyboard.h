// Keys as the dialogs read them: a character code, or 0 followed by the
// scan code of a key without a character.
#pragma once

#include <cstdint>

// Key codes and extended scan codes the dialogs react to.
enum : uint8_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyCtrlEnter = 10,
    kKeyEnter = 13,
    kKeyEsc = 27,
};
enum : uint8_t {
    kScanAltE = 18,
    kScanAltO = 24,
    kScanAltA = 30,
    kScanAltS = 31,
    kScanAltL = 38,
    kScanAltZ = 44,
    kScanAltX = 45,
    kScanAltC = 46,
    kScanAltN = 49,
    kScanHome = 71,
    kScanUp = 72,
    kScanPageUp = 73,
    kScanLeft = 75,
    kScanRight = 77,
    kScanEnd = 79,
    kScanDown = 80,
    kScanPageDown = 81,
    kScanInsert = 82,
    kScanDelete = 83,
    kScanCtrlLeft = 115,
    kScanCtrlRight = 116,
    kScanCtrlPageDown = 118,
    kScanCtrlPageUp = 132,
};

bool KeyAvailable();
uint8_t GetKey();
bool ShiftActive();
// Empties the one-key look-ahead (start-up and tests).
void ClearPendingScanCode();
