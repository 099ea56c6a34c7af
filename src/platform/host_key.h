// A key as the host delivers it, shared by the platform's callers and its
// backends.
#pragma once

#include <cstdint>

// How a key asks for the letter case: as Shift and Caps Lock say, or a
// given case (a letter typed through the host's layout knows its own).
enum class KeyCase : uint8_t { Keyboard, Small, Capital };

struct HostKey {
    uint8_t charCode;  // 0 for a key without a character
    uint8_t scanCode;  // PC scan code
    KeyCase letterCase = KeyCase::Keyboard;
};
