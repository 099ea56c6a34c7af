// The headless backend's input: one event per line of a text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Virtual milliseconds between the keys of a typed text.
constexpr uint32_t kTypedKeyGapMs = 10;

// An event script's bounds: a longer file or line is refused, so that
// whatever a name leads to is read with bounded memory.
constexpr size_t kMaxEventScriptBytes = 1u << 20;
constexpr size_t kMaxEventLineBytes = 4096;

enum class EventKind : uint8_t {
    Key,
    Typed,
    Move,
    Press,
    Release,
    Wait,
    Await,
    Shift,
    Caps,
    Shot,
    Close,
    Wheel
};

struct InputEvent {
    EventKind kind = EventKind::Wait;
    HostKey key{};
    uint32_t character = 0;  // a typed character's code point
    int x = 0, y = 0;        // a wheel event's notches in y, positive down
    uint8_t button = 1;      // bit 0 left, bit 1 right
    uint32_t ms = 0;
    bool on = false;
    std::string text;  // await text, shot file
};

// Parses a whole event script. On failure errorLine is the 1-based line
// and error says what is wrong with it.
bool ParseEventScript(std::string_view content, std::vector<InputEvent>& events, int& errorLine,
                      std::string& error);
