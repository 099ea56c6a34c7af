// Switching between the text screen and the graphics screen, and the
// fatal stop before graphics.
#pragma once

#include <cstdint>
#include <string_view>

uint8_t TextCursorColumn();
void StartGraphics();
void StopGraphics();
[[noreturn]] void FatalStop(std::string_view message, uint8_t code);
