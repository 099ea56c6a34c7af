// SDL is loaded from the shared library when the window backend starts.
#include <dlfcn.h>

#include "host/sdl/sdl_api.h"

template <typename F>
static bool Bind(void* handle, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    return fn != nullptr;
}

bool LoadSdlApi(SdlApi& api) {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
#define HALVANE_SDL_BIND(name) Bind(handle, "SDL_" #name, api.name)&&
    const bool all = HALVANE_SDL_FUNCTIONS(HALVANE_SDL_BIND) true;
#undef HALVANE_SDL_BIND
    if (!all) {
        dlclose(handle);
        return false;
    }
    return true;
}
