// Showing a window on Windows returns at once; SDL's own is used.
#include "host/sdl/sdl_api.h"

HostShow HostShowWindow(const SdlApi&, SDL_Window*, int) {
    return HostShow::Unhandled;
}
