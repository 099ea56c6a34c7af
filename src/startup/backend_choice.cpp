#include "startup/backend_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include "host/web/web_backend.h"
#include "record_editor/record_editor_state.h"
#else
#include "host/headless/headless_backend.h"
#include "host/sdl/sdl_backend.h"
#endif

#ifdef __EMSCRIPTEN__
// In a browser the page is the window; closing its tab asks first only
// while a changed record would be lost.
const Backend& ChosenBackend() {
    WebSetUnsavedCheck([] { return RecordEditorFlags().changed; });
    return WebBackend();
}
#else
const Backend& ChosenBackend() {
    const char* video = std::getenv("HALVANE_VIDEO");
    const bool headless = video && std::strcmp(video, "headless") == 0;
    if (video && *video && !headless && std::strcmp(video, "sdl") != 0)
        std::fprintf(stderr, "HALVANE_VIDEO=%s is neither headless nor sdl; using sdl\n", video);
    return headless ? HeadlessBackend() : SdlBackend();
}
#endif
