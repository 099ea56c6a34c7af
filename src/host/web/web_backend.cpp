#include "host/web/web_backend.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/key_names.h"
#include "platform/platform.h"

namespace {

constexpr double kFrameMs = 16;        // present at most about 60 times a second
constexpr double kButtonHoldMs = 30;   // a click's press is seen before its release
constexpr double kSettleMs = 50;       // input or a change this recent: look again soon
constexpr int kIdleRestMs = 50;        // an idle dialog looks again this often
constexpr double kScriptYieldMs = 30;  // a played script gives the page its turn
constexpr double kBusyYieldMs = 100;   // so does long work that waits for nobody

// What the page queues for the runner (page.js, takeEvent).
enum PageEvent : int {
    kNone = 0,
    kKey = 1,      // a key by its name (Enter, Ctrl+A)
    kText = 2,     // a typed character's code point
    kMove = 3,     // the pointer on the picture
    kButtons = 4,  // the buttons held
    kWheel = 5,    // notches, positive towards the user
    kShift = 6,
    kCaps = 7,
    kQuit = 8,  // the page asks the run to end
};

}  // namespace

// clang-format off
EM_JS(int, WebTakeEvent, (int* values, char* name, int nameSize), {
    const page = Module.halvanePage;
    const e = page && page.takeEvent();
    if (!e) return 0;
    HEAP32[(values >> 2) + 0] = e.a || 0;
    HEAP32[(values >> 2) + 1] = e.b || 0;
    if (e.name) stringToUTF8(e.name, name, nameSize);
    return e.kind;
});

EM_JS(void, WebPresent, (const uint8_t* rgba), {
    const page = Module.halvanePage;
    if (page) page.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
});

// Rests until the page has input or ms pass; the page syncs files meanwhile.
EM_ASYNC_JS(void, WebRestOnPage, (int ms), {
    const page = Module.halvanePage;
    if (page) await page.rest(ms);
    else await new Promise(resolve => setTimeout(resolve, ms));
});

EM_JS(void, WebGuarded, (int guarded), {
    const page = Module.halvanePage;
    if (page) page.guarded = !!guarded;
});
// clang-format on

static struct {
    bool script = false;  // an event script plays, on the headless clock
    bool dirty = true;
    double lastPresent = -1e9;
    double lastInput = -1e9;
    double lastChange = -1e9;
    double holdUntil = 0;
    double lastYield = 0;
    uint8_t buttons = 0;
    bool guarded = false;
    UnsavedCheck unsaved = nullptr;
    std::vector<uint8_t> rgba = std::vector<uint8_t>(size_t(kScreenWidth) * kScreenHeight * 4);
} web;

static double RealNow() {
    return emscripten_get_now();
}

static void WebRest(int ms) {
    WebRestOnPage(ms);
    web.lastYield = RealNow();
}

static void Present() {
    uint32_t colours[16];
    CurrentColours(colours);
    const uint8_t* frame = FrameBuffer();
    uint8_t* out = web.rgba.data();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i, out += 4) {
        const uint32_t c = colours[frame[i] & 15];
        out[0] = uint8_t(c >> 16);
        out[1] = uint8_t(c >> 8);
        out[2] = uint8_t(c);
        out[3] = 255;
    }
    WebPresent(web.rgba.data());
    web.dirty = false;
    web.lastPresent = RealNow();
}

static void PresentIfDue() {
    if (web.dirty && RealNow() - web.lastPresent >= kFrameMs) Present();
}

// Tells the page whether closing the tab would lose record edits.
static void TellGuard() {
    const CloseGuard guard = HostSetCloseGuard(nullptr);
    HostSetCloseGuard(guard);
    const bool guarded = guard != nullptr && web.unsaved && web.unsaved();
    if (guarded != web.guarded) WebGuarded(guarded);
    web.guarded = guarded;
}

static bool Holding() {
    return RealNow() < web.holdUntil;
}

// Hands what the page queued to the platform; true when there was any.
static bool TakePageInput() {
    bool any = false;
    int values[2];
    char name[32];
    while (!Holding()) {
        name[0] = 0;
        const int kind = WebTakeEvent(values, name, int(sizeof name));
        if (kind == kNone) break;
        any = true;
        switch (kind) {
            case kKey: {
                // A combination the keyboard has no key for is the key alone.
                const std::string_view full(name), bare = full.substr(full.find('+') + 1);
                if (auto key = KeyFromName(full))
                    FeedKey(*key);
                else if (auto plain = KeyFromName(bare))
                    FeedKey(*plain);
                break;
            }
            case kText:
                FeedTypedCharacter(uint32_t(values[0]));
                break;
            case kMove:
                FeedMouseMove(values[0], values[1]);
                break;
            case kButtons:
                web.buttons = uint8_t(values[0]);
                FeedMouseButtons(web.buttons);
                web.holdUntil = RealNow() + kButtonHoldMs;
                break;
            case kWheel:
                FeedWheel(values[0]);
                break;
            case kShift:
                FeedShift(values[0] != 0);
                break;
            case kCaps:
                FeedCaps(values[0] != 0);
                break;
            case kQuit:
                FeedQuit();
                break;
            default:
                break;
        }
    }
    if (any) web.lastInput = RealNow();
    return any;
}

// A played script runs on the virtual clock; the page gets its turn now
// and then, and sees the frame as it is then.
static void YieldIfDue() {
    const double now = RealNow();
    if (now - web.lastYield < kScriptYieldMs) return;
    if (web.dirty) Present();
    WebRest(0);
    web.lastYield = RealNow();
}

static bool Open() {
    const char* input = std::getenv("HALVANE_INPUT");
    web.script = input && *input;
    web.dirty = true;
    if (web.script && !HeadlessBackend().open()) return false;
    Present();
    return true;
}

static void Close() {
    if (web.dirty) Present();
    if (web.script) HeadlessBackend().close();
}

// Long work that looks at no input (a find, many script lines) lets the
// page show its frame and take input now and then; the input stays queued.
static void YieldWhenBusy() {
    if (RealNow() - web.lastYield < kBusyYieldMs) return;
    if (web.dirty) Present();
    WebRest(0);
    web.lastYield = RealNow();
}

static void Poll(bool waiting) {
    TellGuard();
    if (web.script) {
        HeadlessBackend().poll(waiting);
        YieldIfDue();
        return;
    }
    // The page paints only when it has its turn: the frame is presented
    // just before a yield or a rest.
    const bool any = TakePageInput();
    if (!waiting) {
        YieldWhenBusy();
        return;
    }
    PresentIfDue();
    if (any) return;
    const double now = RealNow();
    if (web.buttons != 0 || KeyQueued() || Holding() || now - web.lastInput < kSettleMs ||
        now - web.lastChange < kSettleMs) {
        WebRest(1);
        return;
    }
    if (web.dirty) Present();
    WebRest(kIdleRestMs);
}

static void WaitForInput() {
    if (web.script) {
        HeadlessBackend().waitForInput();
        YieldIfDue();
        return;
    }
    if (web.dirty) Present();
    WebRest(Holding() ? 1 : kIdleRestMs);
}

static uint32_t Now() {
    return web.script ? HeadlessBackend().now() : uint32_t(int64_t(RealNow()));
}

static void WaitMs(uint32_t ms) {
    if (web.script) {
        HeadlessBackend().waitMs(ms);
        YieldIfDue();
        return;
    }
    const double end = RealNow() + ms;
    for (;;) {
        TakePageInput();
        PresentIfDue();
        const double left = end - RealNow();
        if (left <= 0) break;
        WebRest(int(web.dirty && left > kFrameMs ? kFrameMs : left + 0.999));
    }
}

static void FrameChangedMark() {
    web.dirty = true;
    web.lastChange = RealNow();
}

// The page's own pointer is hidden over the picture; the program's
// pointer is drawn into the frame, so there is nothing to move.
static void WarpMouse(int, int) {}

static void Refresh() {
    if (web.script)
        YieldIfDue();
    else
        YieldWhenBusy();
}

const Backend& WebBackend() {
    static const Backend backend = {
        Open, Close, Poll, WaitForInput, Now, WaitMs, FrameChangedMark, WarpMouse, Refresh};
    return backend;
}

void WebSetUnsavedCheck(UnsavedCheck check) {
    web.unsaved = check;
}
