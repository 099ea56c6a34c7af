// The version a script declares with its command 253 lines.
#pragma once

#include <cstdint>
#include <string_view>

// 1 without a command 253 line; else the number of the last one.
uint8_t ScriptVersion();

// True for a compiled line whose command is 253.
bool IsVersionLine(std::string_view compiled);
// A loader that has just stored every line tells which was the last
// version line (0 for none). As long as the store stays as it was then,
// ScriptVersion reads that line alone instead of looking at every line.
void NoteLastVersionLine(uint32_t lineNumber);
