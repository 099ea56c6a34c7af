// The window mapped through the X library SDL itself loaded, so that a
// window manager that never maps it cannot hold the program up.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <ctime>

#include "host/sdl/sdl_api.h"

namespace {

struct X11Api {
    decltype(&XMapRaised) MapRaised = nullptr;
    decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
};

template <typename F>
bool Bind(void* handle, const char* name, F& fn) {
    fn = handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    return fn != nullptr;
}

// The functions, once; false when no X library is loaded (another video
// driver).
bool LoadX11(X11Api& api) {
    static X11Api loaded;
    static const bool ok = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        return Bind(x11, "XMapRaised", loaded.MapRaised) &&
               Bind(x11, "XGetWindowAttributes", loaded.GetWindowAttributes);
    }();
    api = loaded;
    return ok;
}

}  // namespace

HostShow HostShowWindow(const SdlApi& api, SDL_Window* window, int waitMs) {
    X11Api x;
    if (!LoadX11(x)) return HostShow::Unhandled;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!api.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return HostShow::Unhandled;
    Display* display = info.info.x11.display;
    const Window id = info.info.x11.window;
    const timespec rest = {0, 10 * 1000 * 1000};
    for (int waited = 0;; waited += 10) {
        // A round trip: what was asked has reached the server.
        XWindowAttributes attributes;
        if (x.GetWindowAttributes(display, id, &attributes) && attributes.map_state != IsUnmapped)
            return HostShow::Mapped;
        // Asked again on each call: a window manager that ended took the
        // earlier request with it, and without one the server maps at once.
        if (waited == 0)
            x.MapRaised(display, id);
        else if (waited >= waitMs)
            return HostShow::Pending;
        nanosleep(&rest, nullptr);
    }
}
