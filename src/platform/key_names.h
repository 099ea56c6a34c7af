// PC key codes of named keys, as the event script names them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host_key.h"

// A single character ("a", "7") or a name such as Enter, F5, Ctrl+Left,
// Alt+S; nullopt for an unknown name.
std::optional<HostKey> KeyFromName(std::string_view name);
// The character key of a code page byte (a typed character).
HostKey KeyFromCharacter(uint8_t character);
// The key that types a code page byte: one of the Polish letters is the Alt
// key that types it in its own case, any other byte its character key.
HostKey KeyTypingCharacter(uint8_t character);
// The PC scan code of a letter or digit key; 0 for others.
uint8_t ScanCodeOfCharacter(uint8_t character);
