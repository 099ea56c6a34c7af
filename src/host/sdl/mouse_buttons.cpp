#include "host/sdl/mouse_buttons.h"

#include <SDL.h>

uint8_t ButtonsAfterSdlEvent(uint8_t held, uint8_t sdlButton, bool down) {
    const uint8_t bit = sdlButton == SDL_BUTTON_LEFT ? 1 : sdlButton == SDL_BUTTON_RIGHT ? 2 : 0;
    return down ? uint8_t(held | bit) : uint8_t(held & ~bit);
}
