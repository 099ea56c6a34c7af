// The display libraries SDL loads itself, looked for when no window could
// be opened, so that the message names the one that is missing.
#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

#include "host/sdl/sdl_api.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The first of the libraries that cannot be loaded; empty when all can.
std::string FirstMissing(std::initializer_list<const char*> libraries) {
    for (const char* library : libraries) {
        void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return library;
        dlclose(handle);
    }
    return {};
}

}  // namespace

// A display set whose libraries are all there is not held up by a library:
// only when every display set lacks one is the first of those named.
std::string HostMissingDisplayLibrary() {
    std::string missing;
    if (Set("DISPLAY")) {
        missing = FirstMissing({"libX11.so.6", "libXext.so.6"});
        if (missing.empty()) return {};
    }
    if (Set("WAYLAND_DISPLAY")) {
        const std::string wayland =
            FirstMissing({"libwayland-client.so.0", "libwayland-cursor.so.0", "libwayland-egl.so.1",
                          "libxkbcommon.so.0"});
        if (wayland.empty()) return {};
        if (missing.empty()) missing = wayland;
    }
    return missing;
}
