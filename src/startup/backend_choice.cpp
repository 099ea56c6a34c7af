#include "startup/backend_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/headless/headless_backend.h"
#include "host/sdl/sdl_backend.h"

const Backend& ChosenBackend() {
    const char* video = std::getenv("HALVANE_VIDEO");
    const bool headless = video && std::strcmp(video, "headless") == 0;
    if (video && *video && !headless && std::strcmp(video, "sdl") != 0)
        std::fputs(
            ("HALVANE_VIDEO=" + std::string(video) + " is neither headless nor sdl; using sdl\n")
                .c_str(),
            stderr);
    return headless ? HeadlessBackend() : SdlBackend();
}
