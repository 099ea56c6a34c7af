// The Windows program is one file: SDL is linked into it statically, and
// the table points at its functions.
#include "host/sdl/sdl_api.h"

bool LoadSdlApi(SdlApi& api) {
#define HALVANE_SDL_TAKE(name) api.name = &SDL_##name;
    HALVANE_SDL_FUNCTIONS(HALVANE_SDL_TAKE)
#undef HALVANE_SDL_TAKE
    return true;
}
