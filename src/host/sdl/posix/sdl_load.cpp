// SDL is loaded from the shared library when the window backend starts.
#include <dlfcn.h>

#include "host/sdl/sdl_api.h"

template <typename F>
static bool Bind(void* handle, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    return fn != nullptr;
}

bool LoadSdlApi(SdlApi& api, std::string& failure) {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's reason names the library: "libSDL2-2.0.so.0: cannot
        // open shared object file: No such file or directory".
        const char* why = dlerror();
        failure = why ? why : "libSDL2-2.0.so.0 cannot be loaded";
        return false;
    }
#define HALVANE_SDL_BIND(name) Bind(handle, "SDL_" #name, api.name)&&
    const bool all = HALVANE_SDL_FUNCTIONS(HALVANE_SDL_BIND)
        Bind(handle, "SDL_GetWindowWMInfo", api.GetWindowWMInfo);
#undef HALVANE_SDL_BIND
    if (!all) {
        const char* why = dlerror();
        failure = why ? why : "libSDL2-2.0.so.0 lacks a function the runner calls";
        dlclose(handle);
        return false;
    }
    return true;
}
