// A key as the host delivers it, shared by the platform's callers and its
// backends.
#pragma once

#include <cstdint>

struct HostKey {
    uint8_t charCode;  // 0 for a key without a character
    uint8_t scanCode;  // PC scan code
};
