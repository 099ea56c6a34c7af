// The window people use: the frame buffer shown through the palette in an
// SDL window, drawn into the window's own software surface at the largest
// whole scale that fits, centred on black. The software path keeps the
// process small: no GL driver and its threads are loaded.
#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/sdl/mouse_buttons.h"
#include "host/sdl/sdl_api.h"
#include "host/sdl/window_scale.h"
#include "platform/backend.h"
#include "platform/error_line.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "values/codepage.h"

namespace {

constexpr uint32_t kFrameMs = 16;  // present at most about 60 times a second
constexpr uint32_t kButtonHoldMs = 30;
// A waiting loop keeps looking quickly for this long after the last input
// or the last change of the picture, so that it handles what came in
// before it rests, and a dialog just drawn gets ready without a rest.
constexpr uint32_t kSettleMs = 50;
// The longest rest while idle: a stop signal is taken up within it.
constexpr int32_t kIdleRestMs = 50;
// How long the start waits for the window manager to map the window, and
// how often the map is asked for again while it has not come.
constexpr int kMapWaitMs = 2000;
constexpr uint32_t kMapAgainMs = 1000;

}  // namespace

// The SDL functions the backend calls, filled in when it first starts
// (platform/sdl/sdl_api.h says from where).
static SdlApi lib = {};

// Fills the table once; false when SDL or one of its functions is missing,
// with the reason in failure.
static bool LoadSdl(std::string& failure) {
    static bool loaded = false;
    if (loaded) return true;
    SdlApi api = {};
    if (!LoadSdlApi(api, failure)) return false;
    lib = api;
    loaded = true;
    return true;
}

// Why no window could be had, in one line on standard error (the fatal
// stop that follows says only that there is no display), and in a message
// box where SDL is there to show one: a player who started the editor from
// a file manager sees no terminal.
static void TellNoWindow(const std::string& why, bool sdlLoaded) {
    const std::string line = "No window: " + why;
    ErrorLine({line});
    std::fflush(stderr);
    if (sdlLoaded)
        lib.ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Script Halvane", line.c_str(), nullptr);
}

static struct {
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;    // the 640 x 480 picture in 32-bit colour
    SDL_Surface* surface = nullptr;  // the window's, as last drawn into
    int surfaceW = 0, surfaceH = 0;
    PicturePlace place = {0, 0, kScreenWidth, kScreenHeight};  // of the picture in the window now
    bool fullscreen = false;
    bool dirty = true;
    bool mapPending = false;  // asked for on the desktop, not mapped yet
    uint32_t lastMapAsk = 0;
    uint8_t buttons = 0;
    uint32_t holdUntil = 0;
    uint32_t lastPresent = 0;
    uint32_t lastInput = 0;
    uint32_t lastChange = 0;  // of the picture
    // The picture in 32-bit colour, made when the window first opens, so
    // that the record stays zero bytes the program file does not hold.
    std::unique_ptr<uint32_t[]> pixels;
} sdl = {};

// The window's first size, from HALVANE_SCALE and the desktop's room.
static int ChooseScale() {
    SDL_Rect usable = {};
    const bool known = lib.GetDisplayUsableBounds(0, &usable) == 0;
    std::string warning;
    const int scale =
        ChooseWindowScale(std::getenv("HALVANE_SCALE"), known, usable.w, usable.h, warning);
    if (!warning.empty()) ErrorLine({warning});
    return scale;
}

// Takes the window's surface as it is now; a new size gets a black
// background and the picture's place worked out anew.
static bool TakeSurface() {
    SDL_Surface* surface = lib.GetWindowSurface(sdl.window);
    if (!surface) return false;
    if (surface != sdl.surface || surface->w != sdl.surfaceW || surface->h != sdl.surfaceH) {
        sdl.surface = surface;
        sdl.surfaceW = surface->w;
        sdl.surfaceH = surface->h;
        sdl.place = CentredPicture(surface->w, surface->h);
        lib.FillRect(surface, nullptr, lib.MapRGB(surface->format, 0, 0, 0));
    }
    return true;
}

static void Present() {
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    for (size_t i = 0; i < size_t(kScreenWidth * kScreenHeight); ++i)
        sdl.pixels[i] = colours[frame[i] & 15];
    sdl.dirty = false;
    sdl.lastPresent = lib.GetTicks();
    if (!TakeSurface()) return;
    SDL_Rect place = {sdl.place.x, sdl.place.y, sdl.place.w, sdl.place.h};
    if (place.w == kScreenWidth)
        lib.UpperBlit(sdl.frame, nullptr, sdl.surface, &place);
    else
        lib.UpperBlitScaled(sdl.frame, nullptr, sdl.surface, &place);
    lib.UpdateWindowSurface(sdl.window);
}

static void PresentIfDue() {
    if (sdl.dirty && lib.GetTicks() - sdl.lastPresent >= kFrameMs) Present();
}

static void ToggleFullscreen() {
    sdl.fullscreen = !sdl.fullscreen;
    lib.SetWindowFullscreen(sdl.window, sdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.dirty = true;
}

static void UpdateModifiers() {
    SDL_Keymod mod = lib.GetModState();
    FeedShift((mod & KMOD_SHIFT) != 0);
    FeedCaps((mod & KMOD_CAPS) != 0);
}

// Windows gives AltGr as Ctrl with the right Alt: with both held a key
// types a character of the layout, never Ctrl with a letter.
static bool CtrlHeld(SDL_Keymod mod) {
    return (mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0;
}

// Keys without a character, and Ctrl or Alt with a letter; everything
// printable arrives as text input instead.
static void TranslateKeyDown(const SDL_KeyboardEvent& e) {
    SDL_Keymod mod = SDL_Keymod(e.keysym.mod);
    bool ctrl = CtrlHeld(mod);
    bool alt = (mod & KMOD_LALT) != 0;
    const char* prefix = ctrl ? "Ctrl+" : alt ? "Alt+" : "";
    SDL_Keycode sym = e.keysym.sym;
    const char* name = nullptr;
    if (sym == SDLK_F11 || ((mod & KMOD_ALT) && !ctrl && sym == SDLK_RETURN)) {
        if (!e.repeat) ToggleFullscreen();
        return;
    }
    // Without Num Lock the keypad gives the cursor keys.
    if (!(mod & KMOD_NUM)) {
        switch (sym) {
            case SDLK_KP_8:
                sym = SDLK_UP;
                break;
            case SDLK_KP_2:
                sym = SDLK_DOWN;
                break;
            case SDLK_KP_4:
                sym = SDLK_LEFT;
                break;
            case SDLK_KP_6:
                sym = SDLK_RIGHT;
                break;
            case SDLK_KP_7:
                sym = SDLK_HOME;
                break;
            case SDLK_KP_1:
                sym = SDLK_END;
                break;
            case SDLK_KP_9:
                sym = SDLK_PAGEUP;
                break;
            case SDLK_KP_3:
                sym = SDLK_PAGEDOWN;
                break;
            case SDLK_KP_0:
                sym = SDLK_INSERT;
                break;
            case SDLK_KP_PERIOD:
                sym = SDLK_DELETE;
                break;
            default:
                break;
        }
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            name = "Enter";
            break;
        case SDLK_ESCAPE:
            name = "Esc";
            break;
        case SDLK_BACKSPACE:
            name = "Backspace";
            break;
        case SDLK_TAB:
            name = "Tab";
            break;
        case SDLK_UP:
            name = "Up";
            break;
        case SDLK_DOWN:
            name = "Down";
            break;
        case SDLK_LEFT:
            name = "Left";
            break;
        case SDLK_RIGHT:
            name = "Right";
            break;
        case SDLK_HOME:
            name = "Home";
            break;
        case SDLK_END:
            name = "End";
            break;
        case SDLK_PAGEUP:
            name = "PgUp";
            break;
        case SDLK_PAGEDOWN:
            name = "PgDn";
            break;
        case SDLK_INSERT:
            name = "Insert";
            break;
        case SDLK_DELETE:
            name = "Delete";
            break;
        case SDLK_PAUSE:
            name = ctrl ? "Break" : nullptr;
            break;
        default:
            break;
    }
    std::string key;
    if (name) {
        key = std::string(prefix) + name;
    } else if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        key = std::string(prefix) + "F" + std::to_string(sym - SDLK_F1 + 1);
    } else if ((ctrl || alt) && sym >= SDLK_a && sym <= SDLK_z) {
        key = std::string(prefix) + char('A' + (sym - SDLK_a));
    } else if (alt && sym >= SDLK_0 && sym <= SDLK_9) {
        key = std::string(prefix) + char('0' + (sym - SDLK_0));
    } else {
        return;
    }
    if (auto hostKey = KeyFromName(key))
        FeedKey(*hostKey);
    else if (name)
        FeedKey(*KeyFromName(name));
}

static void TranslateText(const char* text) {
    SDL_Keymod mod = lib.GetModState();
    if (CtrlHeld(mod) || (mod & KMOD_LALT)) return;  // taken as a key combination
    std::string_view utf8(text);
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp)) break;
        FeedTypedCharacter(cp);
    }
}

static bool Handle(const SDL_Event& e) {
    int x, y;
    switch (e.type) {
        case SDL_QUIT:
            FeedQuit();
            return true;
        case SDL_KEYDOWN:
            UpdateModifiers();
            TranslateKeyDown(e.key);
            return true;
        case SDL_KEYUP:
            UpdateModifiers();
            return true;
        case SDL_TEXTINPUT:
            TranslateText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            WindowToPicture(sdl.place, e.motion.x, e.motion.y, x, y);
            FeedMouseMove(x, y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            WindowToPicture(sdl.place, e.button.x, e.button.y, x, y);
            FeedMouseMove(x, y);
            sdl.buttons =
                ButtonsAfterSdlEvent(sdl.buttons, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            FeedMouseButtons(sdl.buttons);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
            FeedWheel(notches);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A new size needs the picture placed anew, an exposed window
            // its picture again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                sdl.dirty = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Present();
            return true;
        default:
            return false;
    }
}

// The window with its frame inside the desktop's usable area. One that is
// not is placed in its middle; one too large for it takes the largest whole
// scale that fits, or, where not even the picture's own size fits with the
// frame, the room there is, the picture drawn smaller (F11 shows it whole).
static void FitOnDesktop() {
    const int display = lib.GetWindowDisplayIndex(sdl.window);
    SDL_Rect usable;
    if (display < 0 || lib.GetDisplayUsableBounds(display, &usable) != 0) return;
    // The frame is known once the window manager has taken the window.
    lib.PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (lib.GetWindowBordersSize(sdl.window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int x = 0, y = 0, w = 0, h = 0;
    lib.GetWindowPosition(sdl.window, &x, &y);
    lib.GetWindowSize(sdl.window, &w, &h);
    if (x - left >= usable.x && y - top >= usable.y && x + w + right <= usable.x + usable.w &&
        y + h + bottom <= usable.y + usable.h)
        return;
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    if (w > roomW || h > roomH) {
        FittingPictureSize(roomW, roomH, w, h);
        if (w < kScreenWidth) lib.SetWindowMinimumSize(sdl.window, w, h);
        lib.SetWindowSize(sdl.window, w, h);
    }
    lib.SetWindowPosition(sdl.window, usable.x + left + (roomW - w) / 2,
                          usable.y + top + (roomH - h) / 2);
    sdl.dirty = true;
}

// Puts the window on the desktop. SDL's showing is called only once the
// window is mapped where it would otherwise wait for the map (it then
// returns at once); until then the map is asked for again now and then,
// and the program goes on meanwhile.
static void ShowWindow(int waitMs) {
    const HostShow shown = HostShowWindow(lib, sdl.window, waitMs);
    sdl.mapPending = shown == HostShow::Pending;
    sdl.lastMapAsk = lib.GetTicks();
    if (sdl.mapPending) return;
    lib.ShowWindow(sdl.window);
    FitOnDesktop();
}

// Opens the window with a surface to draw into; false when either cannot
// be had. It is created hidden and shown once it has both.
static bool OpenWindow(int scale) {
    sdl.window = lib.CreateWindow("Script Halvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kScreenWidth * scale, kScreenHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (sdl.window && lib.GetWindowSurface(sdl.window)) return true;
    if (sdl.window) lib.DestroyWindow(sdl.window);
    sdl.window = nullptr;
    return false;
}

static bool Open() {
    std::string failure;
    if (!LoadSdl(failure)) {
        TellNoWindow("SDL cannot be loaded: " + failure, false);
        return false;
    }
    lib.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Stop signals are the platform's own; SDL would turn them into a close
    // of the window, which may ask a question no one is there to answer.
    lib.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface in plain memory: no renderer, no GL driver.
    lib.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (lib.Init(SDL_INIT_VIDEO) != 0) {
        TellNoWindow(HostDisplayFailure(lib.GetError()), true);
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // window no one can see is no display (unless asked for by name).
    const char* driver = lib.GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (driver && !(chosen && *chosen) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        lib.Quit();
        TellNoWindow(HostDisplayFailure("only a driver that shows nothing answered"), true);
        return false;
    }
    const int scale = ChooseScale();
    // A display without window surfaces of its own (some Wayland desktops)
    // gets one through SDL's renderer instead; SDL decides that once per
    // start of its video.
    bool opened = OpenWindow(scale);
    if (!opened) {
        lib.QuitSubSystem(SDL_INIT_VIDEO);
        lib.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        opened = lib.InitSubSystem(SDL_INIT_VIDEO) == 0 && OpenWindow(scale);
    }
    if (opened && !sdl.pixels)
        sdl.pixels = std::make_unique<uint32_t[]>(kScreenWidth * kScreenHeight);
    // In the form desktops give their windows' surfaces (the top byte is
    // not read), so that a blit copies rows and a scaled one stretches
    // them, with no conversion between pixel forms.
    if (opened)
        sdl.frame =
            lib.CreateRGBSurfaceWithFormatFrom(sdl.pixels.get(), kScreenWidth, kScreenHeight, 32,
                                               kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (!sdl.frame) {
        const std::string why = std::string("SDL cannot make a window on ") +
                                (driver ? driver : "the display") + " (" + lib.GetError() + ")";
        if (sdl.window) lib.DestroyWindow(sdl.window);
        lib.Quit();
        sdl = {};
        TellNoWindow(why, true);
        return false;
    }
    lib.SetWindowMinimumSize(sdl.window, kScreenWidth, kScreenHeight);
    ShowWindow(kMapWaitMs);
    lib.SetSurfaceBlendMode(sdl.frame, SDL_BLENDMODE_NONE);
    lib.ShowCursor(SDL_DISABLE);
    lib.StartTextInput();
    UpdateModifiers();
    sdl.dirty = true;
    Present();
    return true;
}

static void Close() {
    if (!sdl.window) return;
    lib.StopTextInput();
    lib.FreeSurface(sdl.frame);
    lib.DestroyWindow(sdl.window);
    lib.Quit();
    sdl.window = nullptr;
    sdl.frame = nullptr;
    sdl.surface = nullptr;
    sdl.mapPending = false;
    sdl.surfaceW = sdl.surfaceH = 0;
}

// A button change holds back further input for a short while, so that
// the dialog loops see a quick click pressed before they see it released.
static bool Holding() {
    return int32_t(lib.GetTicks() - sdl.holdUntil) < 0;
}

// Rests until input arrives or ms pass; the input stays queued for Poll.
static void Rest(int32_t ms) {
    if (Holding())
        lib.Delay(1);
    else
        lib.WaitEventTimeout(nullptr, ms);
}

// A loop waiting for the user that found nothing new rests: a millisecond
// while input is settling or a button is held (a held button repeats on
// the clock), otherwise until the next input arrives.
static void Poll(bool waiting) {
    SDL_Event e;
    bool any = false;
    while (!Holding() && lib.PollEvent(&e)) {
        any |= Handle(e);
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            sdl.holdUntil = lib.GetTicks() + kButtonHoldMs;
    }
    const uint32_t now = lib.GetTicks();
    if (any) sdl.lastInput = now;
    if (sdl.mapPending && now - sdl.lastMapAsk >= kMapAgainMs) ShowWindow(0);
    PresentIfDue();
    if (!waiting || any) return;
    if (sdl.buttons != 0 || KeyQueued() || Holding() || now - sdl.lastInput < kSettleMs ||
        now - sdl.lastChange < kSettleMs) {
        lib.Delay(1);
        return;
    }
    if (sdl.dirty) Present();
    lib.WaitEventTimeout(nullptr, kIdleRestMs);
}

static void WaitForInput() {
    if (sdl.dirty) Present();
    Rest(kIdleRestMs);
}

static uint32_t Now() {
    return lib.GetTicks();
}

static void WaitMs(uint32_t ms) {
    uint32_t end = lib.GetTicks() + ms;
    for (;;) {
        Poll(false);
        int32_t left = int32_t(end - lib.GetTicks());
        if (left <= 0) break;
        // A changed frame is presented on time; otherwise rest it all.
        Rest(sdl.dirty ? std::min(left, int32_t(kFrameMs)) : left);
    }
}

static void FrameChangedMark() {
    sdl.dirty = true;
    if (sdl.window) sdl.lastChange = lib.GetTicks();
}

// Only the window's own events are taken from the queue; the rest wait for
// the next Poll, so that nothing the user does acts in the middle of a step.
static void Refresh() {
    lib.PumpEvents();
    SDL_Event e;
    while (lib.PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
        Handle(e);
    const uint32_t now = lib.GetTicks();
    if (sdl.mapPending && now - sdl.lastMapAsk >= kMapAgainMs) ShowWindow(0);
    PresentIfDue();
}

// Only a pointer inside the window follows; one elsewhere on the desktop
// is left where the user put it. A move the user made that is still to be
// handled wins over the program's place (it follows at the next poll), and
// a pointer already on the place is left alone.
static void WarpMouse(int x, int y) {
    if (!sdl.window || lib.GetMouseFocus() != sdl.window) return;
    lib.PumpEvents();
    SDL_Event pending;
    if (lib.PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0) return;
    int wx = 0, wy = 0, sx = 0, sy = 0;
    lib.GetMouseState(&wx, &wy);
    WindowToPicture(sdl.place, wx, wy, sx, sy);
    if (sx == x && sy == y) return;
    PictureToWindow(sdl.place, x, y, wx, wy);
    lib.WarpMouseInWindow(sdl.window, wx, wy);
    lib.PumpEvents();
    lib.FlushEvent(SDL_MOUSEMOTION);
}

const Backend& SdlBackend() {
    static const Backend backend = {
        Open, Close, Poll, WaitForInput, Now, WaitMs, FrameChangedMark, WarpMouse, Refresh};
    return backend;
}
