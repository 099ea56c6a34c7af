// The display is the system's own on Windows: no library can be missing.
#include "host/sdl/sdl_api.h"

std::string HostMissingDisplayLibrary() {
    return {};
}
