// The table of SDL functions the window backend calls. Each build fills it
// its own way: the Linux development build from libSDL2 loaded when the
// window first opens (a run without a window never loads SDL and the many
// libraries it pulls in), the Windows program and the Linux runner handed
// out to players from the SDL linked into them.
#pragma once

#include <SDL.h>

#include <string>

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
    X(GetError)                       \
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
    X(ShowSimpleMessageBox)           \
    X(StartTextInput)                 \
    X(StopTextInput)                  \
    X(UpdateWindowSurface)            \
    X(WaitEventTimeout)               \
    X(WarpMouseInWindow)

struct SDL_SysWMinfo;

struct SdlApi {
#define HALVANE_SDL_FIELD(name) decltype(&SDL_##name) name;
    HALVANE_SDL_FUNCTIONS(HALVANE_SDL_FIELD)
#undef HALVANE_SDL_FIELD
    // SDL_GetWindowWMInfo, from SDL_syswm.h, which only the files that
    // reach the desktop's own window include.
    SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*);
};

// Fills every function of api; false when SDL or one of them is missing,
// with the reason in failure (naming the library).
bool LoadSdlApi(SdlApi& api, std::string& failure);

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
HostShow HostShowWindow(const SdlApi& api, SDL_Window* window, int waitMs);

// Why SDL found no display it could use, for the message that says so: on
// Linux a display library SDL cannot do without that cannot be loaded
// (libX11.so.6 for DISPLAY, libwayland-client.so.0 for WAYLAND_DISPLAY and
// the few others), no display set at all, or the display set with SDL's
// reason (sdlError).
std::string HostDisplayFailure(const std::string& sdlError);
