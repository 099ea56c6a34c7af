// The version a script declares with its command 253 lines.
#pragma once

#include <cstdint>

// 1 without a command 253 line; else the number of the last one.
uint8_t ScriptVersion();
