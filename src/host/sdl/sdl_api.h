// The table of SDL functions the window backend calls. Each host fills it
// its own way: on Linux from libSDL2 loaded when the window first opens (a
// run without a window never loads SDL and the many libraries it pulls
// in), on Windows from the SDL linked into the program.
#pragma once

#include <SDL.h>

// X(NAME) for each function SDL_NAME the backend calls.
#define HALVANE_SDL_FUNCTIONS(X)      \
    X(UpperBlit)                      \
    X(UpperBlitScaled)                \
    X(CreateRGBSurfaceWithFormatFrom) \
    X(CreateWindow)                   \
    X(Delay)                          \
    X(DestroyWindow)                  \
    X(FillRect)                       \
    X(FlushEvent)                     \
    X(FreeSurface)                    \
    X(GetCurrentVideoDriver)          \
    X(GetDisplayUsableBounds)         \
    X(GetModState)                    \
    X(GetMouseFocus)                  \
    X(GetMouseState)                  \
    X(GetTicks)                       \
    X(GetWindowBordersSize)           \
    X(GetWindowDisplayIndex)          \
    X(GetWindowPosition)              \
    X(GetWindowSize)                  \
    X(GetWindowSurface)               \
    X(Init)                           \
    X(InitSubSystem)                  \
    X(MapRGB)                         \
    X(PeepEvents)                     \
    X(PollEvent)                      \
    X(PumpEvents)                     \
    X(Quit)                           \
    X(QuitSubSystem)                  \
    X(SetHint)                        \
    X(SetSurfaceBlendMode)            \
    X(SetWindowFullscreen)            \
    X(SetWindowMinimumSize)           \
    X(SetWindowPosition)              \
    X(SetWindowSize)                  \
    X(ShowWindow)                     \
    X(ShowCursor)                     \
    X(StartTextInput)                 \
    X(StopTextInput)                  \
    X(UpdateWindowSurface)            \
    X(WaitEventTimeout)               \
    X(WarpMouseInWindow)

struct SdlApi {
#define HALVANE_SDL_FIELD(name) decltype(&SDL_##name) name;
    HALVANE_SDL_FUNCTIONS(HALVANE_SDL_FIELD)
#undef HALVANE_SDL_FIELD
};

// Fills every function of api; false when SDL or one of them is missing.
bool LoadSdlApi(SdlApi& api);

// How a window asked to be shown by the host stands.
enum class HostShow {
    Mapped,     // on the desktop
    Pending,    // asked for; the window manager has not mapped it yet
    Unhandled,  // SDL's own showing is safe here
};
// Asks for the window on the desktop and waits at most waitMs for it to be
// mapped. On X11 SDL's own showing waits for the map without end, which a
// window manager that is stopped, stuck or gone never makes; there the
// host maps the window itself and never waits longer than asked.
HostShow HostShowWindow(SDL_Window* window, int waitMs);
