// The window people use: the frame buffer shown through the palette in an
// SDL window scaled by a whole factor.
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "values/codepage.h"

namespace {

constexpr uint32_t kFrameMs = 16;  // present at most about 60 times a second
constexpr uint32_t kButtonHoldMs = 30;

}  // namespace

// Window state shared by the functions below. A null window means closed; dirty means the frame
// has changed since it was last shown.
static struct {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int scale = 1;
    bool dirty = true;
    uint8_t buttons = 0;
    uint32_t holdUntil = 0;
    uint32_t lastPresent = 0;
    // One ARGB value for each pixel, rebuilt from the frame at each present; it matches the
    // texture's format and its row length of kScreenWidth * 4 bytes.
    std::array<uint32_t, kScreenWidth * kScreenHeight> pixels{};
} sdl = {};

static int ChooseScale() {
    if (const char* text = std::getenv("HALVANE_SCALE"); text && *text) {
        // atoi gives 0 for text that is no number, so "abc", "0" and "9" all fall through to the
        // choice by display size.
        int scale = std::atoi(text);
        if (scale >= 1 && scale <= 8) return scale;
    }
    SDL_Rect usable;
    // Scale 2 needs a usable area of at least 1280 x 960 on the first display; 1366 x 728 is too
    // low and gets 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= kScreenWidth * 2 &&
        usable.h >= kScreenHeight * 2)
        return 2;
    return 1;
}

// Converts the whole frame on each call, so a palette change alone is enough to alter the picture.
// The renderer and texture must exist.
static void Present() {
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    for (size_t i = 0; i < sdl.pixels.size(); ++i)
        sdl.pixels[i] = colours[frame[i] & 15];
    SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), kScreenWidth * 4);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
    sdl.dirty = false;
    sdl.lastPresent = SDL_GetTicks();
}

static void PresentIfDue() {
    // The unsigned difference stays right when the tick counter wraps. A change that is not due
    // yet stays dirty for a later poll.
    if (sdl.dirty && SDL_GetTicks() - sdl.lastPresent >= kFrameMs) Present();
}

static void UpdateModifiers() {
    SDL_Keymod mod = SDL_GetModState();
    FeedShift((mod & KMOD_SHIFT) != 0);
    FeedCaps((mod & KMOD_CAPS) != 0);
}

// Keys without a character, and Ctrl or Alt with a letter; everything
// printable arrives as text input instead.
static void TranslateKeyDown(const SDL_KeyboardEvent& e) {
    SDL_Keymod mod = SDL_Keymod(e.keysym.mod);
    bool ctrl = (mod & KMOD_CTRL) != 0;
    // Only the left Alt counts: on many layouts the right one is AltGr, which types characters and
    // must reach TranslateText.
    bool alt = (mod & KMOD_LALT) != 0;
    // Ctrl wins when both are held. Shift is not part of the name; it is fed separately by
    // UpdateModifiers.
    const char* prefix = ctrl ? "Ctrl+" : alt ? "Alt+" : "";
    SDL_Keycode sym = e.keysym.sym;
    const char* name = nullptr;
    // Without Num Lock the keypad gives the cursor keys.
    if (!(mod & KMOD_NUM)) {
        // With Num Lock on the codes stay as they are, match nothing below and are dropped here,
        // and the digits arrive as text.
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
            // Pause alone has no name and is ignored; with Ctrl it becomes Ctrl+Break.
            name = ctrl ? "Break" : nullptr;
            break;
        default:
            break;
    }
    std::string key;
    if (name) {
        key = std::string(prefix) + name;
    } else if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        // SDL numbers these keys in sequence, so SDLK_F5 gives 4 + 1 = "F5". F11 and F12 lie
        // outside the range and are dropped.
        key = std::string(prefix) + "F" + std::to_string(sym - SDLK_F1 + 1);
    } else if ((ctrl || alt) && sym >= SDLK_a && sym <= SDLK_z) {
        key = std::string(prefix) + char('A' + (sym - SDLK_a));
    } else if (alt && sym >= SDLK_0 && sym <= SDLK_9) {
        key = std::string(prefix) + char('0' + (sym - SDLK_0));
    } else {
        // A plain letter or digit must stop here, since its text event queues it; feeding it here
        // as well would type it twice.
        return;
    }
    // A combination without a code falls back to the bare named key, so each name set above must
    // be known to KeyFromName, whose result is used there untested. Function keys, letters and
    // digits have no such fallback.
    if (auto hostKey = KeyFromName(key))
        FeedKey(*hostKey);
    else if (name)
        FeedKey(*KeyFromName(name));
}

static void TranslateText(const char* text) {
    SDL_Keymod mod = SDL_GetModState();
    // The mask must match the modifiers TranslateKeyDown tests, or a combination would be queued
    // twice or not at all.
    if (mod & (KMOD_CTRL | KMOD_LALT)) return;  // taken as a key combination
    std::string_view utf8(text);
    size_t pos = 0;
    // One event can carry several characters; the loop ends at the first one that does not decode.
    while (pos < utf8.size()) {
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp)) break;
        int byte = UnicodeToCodePage(cp);
        if (byte >= 32) FeedKey(KeyFromCharacter(uint8_t(byte)));
    }
}

static void ToScreen(int wx, int wy, int& x, int& y) {
    // At scale 2, window column 1279 is screen column 639. The clamp catches positions outside the
    // window, such as 1283, which gives 641 and becomes 639.
    x = wx / sdl.scale;
    y = wy / sdl.scale;
    x = x < 0 ? 0 : x >= kScreenWidth ? kScreenWidth - 1 : x;
    y = y < 0 ? 0 : y >= kScreenHeight ? kScreenHeight - 1 : y;
}

// Returns whether the event was one handled here; Poll rests only when none was.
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
            ToScreen(e.motion.x, e.motion.y, x, y);
            FeedMouseMove(x, y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position goes first, so that the press is seen where it happened even if no
            // motion event came before it.
            ToScreen(e.button.x, e.button.y, x, y);
            FeedMouseMove(x, y);
            // Other buttons give 0 and leave the state as it is.
            uint8_t bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                          : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                                : 0;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                sdl.buttons |= bit;
            else
                sdl.buttons &= uint8_t(~bit);
            FeedMouseButtons(sdl.buttons);
            return true;
        }
        case SDL_WINDOWEVENT:
            // The window's content may be lost when it is uncovered, so it is drawn again though
            // the frame itself did not change.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) sdl.dirty = true;
            return true;
        default:
            return false;
    }
}

static bool Open() {
    // Asks the desktop not to switch off its compositor for this window, as SDL otherwise requests
    // on X11.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Stop signals are the platform's own; SDL would turn them into a close
    // of the window, which may ask a question no one is there to answer.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing; a
    // window no one can see is no display (unless asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (driver && !(chosen && *chosen) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        return false;
    }
    sdl.scale = ChooseScale();
    sdl.window = SDL_CreateWindow("Script Halvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kScreenWidth * sdl.scale, kScreenHeight * sdl.scale, 0);
    if (!sdl.window) {
        SDL_Quit();
        return false;
    }
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
    // Without accelerated drawing the software renderer still gives a usable window.
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer)
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!sdl.renderer || !sdl.texture) {
        if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
        SDL_DestroyWindow(sdl.window);
        SDL_Quit();
        // Clears the pointers to what was just destroyed, so that a later Close sees no window and
        // returns.
        sdl = {};
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // Takes over a Caps Lock that was already on before the window opened.
    UpdateModifiers();
    sdl.dirty = true;
    Present();
    return true;
}

static void Close() {
    // Makes a second close harmless. Below, the texture goes before its renderer and the renderer
    // before its window.
    if (!sdl.window) return;
    SDL_StopTextInput();
    SDL_DestroyTexture(sdl.texture);
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    SDL_Quit();
    sdl.window = nullptr;
    sdl.renderer = nullptr;
    sdl.texture = nullptr;
}

// A loop waiting for the user rests a millisecond when nothing arrived,
// so that an idle dialog does not spin the processor.
static bool Holding() {
    // The signed difference holds across a wrap of the counter: at 0xFFFFFFF0 with holdUntil 5 it
    // is -21, still holding.
    return int32_t(SDL_GetTicks() - sdl.holdUntil) < 0;
}

// A button change holds back further input for a short while, so that
// the dialog loops see a quick click pressed before they see it released.
static void Poll(bool waiting) {
    SDL_Event e;
    bool any = false;
    // Tested before each event, so the rest of SDL's queue waits while a hold lasts. A press
    // handled at 1000 ms holds until 1030, and a release made at 1010 is read only after that.
    while (!Holding() && SDL_PollEvent(&e)) {
        any |= Handle(e);
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            sdl.holdUntil = SDL_GetTicks() + kButtonHoldMs;
    }
    PresentIfDue();
    if (waiting && !any) SDL_Delay(1);
}

// Rests until input arrives or ms pass; the input stays queued for Poll.
static void Rest(int32_t ms) {
    // During a hold an event may already be queued, and the wait would return at once and spin; a
    // fixed millisecond avoids that.
    if (Holding())
        SDL_Delay(1);
    else
        SDL_WaitEventTimeout(nullptr, ms);
}

static void WaitForInput() {
    // Shown without regard to kFrameMs, because the caller is about to wait and may draw nothing
    // more until a key comes.
    if (sdl.dirty) Present();
    // Limited to one frame time, so that HostTakeKey gets back to its poll and notices a stop
    // signal soon.
    Rest(int32_t(kFrameMs));
}

static uint32_t Now() {
    return SDL_GetTicks();
}

static void WaitMs(uint32_t ms) {
    uint32_t end = SDL_GetTicks() + ms;
    for (;;) {
        // Runs before the time is checked, so even a wait of 0 ms handles input once.
        Poll(false);
        int32_t left = int32_t(end - SDL_GetTicks());
        if (left <= 0) break;
        // Rests in slices of at most 16 ms, so that changed frames go on being shown during a long
        // wait.
        Rest(left < int32_t(kFrameMs) ? left : int32_t(kFrameMs));
    }
}

static void FrameChangedMark() {
    sdl.dirty = true;
}

// Only a pointer inside the window follows; one elsewhere on the desktop
// is left where the user put it.
static void WarpMouse(int x, int y) {
    if (!sdl.window || SDL_GetMouseFocus() != sdl.window) return;
    // Aims at the middle of the scaled pixel: at scale 2, x 100 becomes 201, which ToScreen turns
    // back into 100.
    SDL_WarpMouseInWindow(sdl.window, x * sdl.scale + sdl.scale / 2, y * sdl.scale + sdl.scale / 2);
    // Brings the motion caused by the warp into the queue so that the flush can discard it;
    // otherwise it would come back through FeedMouseMove as if the user had moved. Other queued
    // motion goes with it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

const Backend& SdlBackend() {
    // Static because PlatformSetBackend keeps its address. The entries are matched by position, so
    // their order must follow the members of Backend.
    static const Backend backend = {
        Open, Close, Poll, WaitForInput, Now, WaitMs, FrameChangedMark, WarpMouse};
    return backend;
}
