// SDL linked into the program (the Windows program and the Linux runner
// handed out to players, each one file): the table points at its
// functions, and nothing can be missing.
#include <SDL_syswm.h>

#include "host/sdl/sdl_api.h"

bool LoadSdlApi(SdlApi& api, std::string&) {
#define HALVANE_SDL_TAKE(name) api.name = &SDL_##name;
    HALVANE_SDL_FUNCTIONS(HALVANE_SDL_TAKE)
#undef HALVANE_SDL_TAKE
    api.GetWindowWMInfo = &SDL_GetWindowWMInfo;
    return true;
}
