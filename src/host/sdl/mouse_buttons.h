// The window's mouse buttons as the platform counts them.
#pragma once

#include <cstdint>

// The buttons held (bit 0 left, bit 1 right) after SDL's press or release
// of sdlButton; the other buttons change nothing.
uint8_t ButtonsAfterSdlEvent(uint8_t held, uint8_t sdlButton, bool down);
