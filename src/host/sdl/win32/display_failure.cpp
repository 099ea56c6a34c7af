// The display is the system's own on Windows: no library of it can be
// missing, and SDL's reason is all there is to tell.
#include "host/sdl/sdl_api.h"

std::string HostDisplayFailure(const std::string& sdlError) {
    return "the display cannot be opened (" + sdlError + ")";
}
