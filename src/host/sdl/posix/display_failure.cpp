// Why SDL found no display, told from the environment and the display
// libraries SDL loads itself, so that the message names what is missing.
#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

#include "host/sdl/sdl_api.h"

namespace {

const char* SetTo(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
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

// The library a display set in the environment cannot do without that
// cannot be loaded. A display set whose libraries are all there is not held
// up by a library: only when every display set lacks one is the first of
// those named.
std::string MissingLibrary() {
    std::string missing;
    if (SetTo("DISPLAY")) {
        missing = FirstMissing({"libX11.so.6", "libXext.so.6"});
        if (missing.empty()) return {};
    }
    if (SetTo("WAYLAND_DISPLAY")) {
        const std::string wayland =
            FirstMissing({"libwayland-client.so.0", "libwayland-cursor.so.0", "libwayland-egl.so.1",
                          "libxkbcommon.so.0"});
        if (wayland.empty()) return {};
        if (missing.empty()) missing = wayland;
    }
    return missing;
}

}  // namespace

std::string HostDisplayFailure(const std::string& sdlError) {
    const std::string missing = MissingLibrary();
    if (!missing.empty()) return "the display library " + missing + " cannot be loaded";
    const char* named = SetTo("DISPLAY") ? SetTo("DISPLAY") : SetTo("WAYLAND_DISPLAY");
    if (!named) return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    return std::string("the display ") + named + " cannot be opened (" + sdlError + ")";
}
