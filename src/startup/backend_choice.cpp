#include "startup/backend_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/headless/headless_backend.h"
#include "host/sdl/sdl_backend.h"
#include "platform/error_line.h"

const Backend& ChosenBackend() {
    const char* video = std::getenv("HALVANE_VIDEO");
    const bool headless = video && std::strcmp(video, "headless") == 0;
    if (video && *video && !headless && std::strcmp(video, "sdl") != 0)
        ErrorLine({"HALVANE_VIDEO=", video, " is neither headless nor sdl; using sdl"});
    return headless ? HeadlessBackend() : SdlBackend();
}
