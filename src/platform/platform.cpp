/*
 * Keeps the program's one host record and passes calls between the program and the open backend.
 * PlatformStart resets the record and opens the backend chosen earlier. From then on the Host
 * calls poll that backend, which answers through the Feed functions by filling the key queue, the
 * modifiers and the mouse state that those calls then read. Drawing goes straight into the frame
 * buffer, and FrameChanged tells the backend to show it. Stop signals are only noted when they
 * arrive; the next look at the input turns them into a clean exit through the quit handler.
 */
#include "platform/platform.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/error_line.h"
#include "platform/key_names.h"
#include "platform/trace.h"
#include "values/codepage.h"

namespace {

// Colours 0 to 5 and 7 keep their own number, 6 goes to entry 20, and 8 to 15 go to 56 to 63.
constexpr std::array<uint8_t, 16> kColourToEntry = {0,  1,  2,  3,  4,  5,  20, 7,
                                                    56, 57, 58, 59, 60, 61, 62, 63};
constexpr size_t kKeyQueueSize = 64;

// The standard 64-entry palette: entry bits are r g b R G B (low to high
// intensity pairs), each component 0, 21, 42 or 63.
PaletteEntry DefaultEntry(int i) {
    // The high bit adds 42 and the low bit 21. Entry 20 is binary 010100, so red (bit 2) is 42,
    // green (bit 4) is 21 and blue is 0, a brown.
    auto level = [&](int high, int low) {
        return uint8_t(((i >> high) & 1) * 42 + ((i >> low) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace

static struct {
    const Backend* backend = nullptr;  // open
    const Backend* chosen = nullptr;   // handed over by the start-up
    std::array<PaletteEntry, 64> palette{};
    // A ring: the oldest key is at keyHead, and the next free slot is keyCount places after it,
    // modulo the size.
    std::array<HostKey, kKeyQueueSize> keys{};
    size_t keyHead = 0, keyCount = 0;
    bool shift = false, caps = false;
    KeyCase takenCase = KeyCase::Keyboard;  // of the key taken last
    int wheel = 0;
    bool mousePresent = true;
    int mouseX = 0, mouseY = 0;
    uint8_t buttons = 0;
    uint8_t pressesUnseen = 0;  // went down since the last look at the buttons
    uint8_t buttonsLooked = 0;  // looked at in the dialog pass that runs
    int minX = 0, minY = 0, maxX = kScreenWidth - 1, maxY = kScreenHeight - 1;
    MouseMoveHandler moveHandler = nullptr;
    QuitHandler quitHandler = nullptr;
    CloseGuard closeGuard = nullptr;
    bool guardAsking = false;
    AbortHandler abortHandler = nullptr;
} host = {};
// The frame buffer stands apart from the record, whose fields that start
// nonzero would otherwise carry its 300 KiB of zero bytes into the program
// file; alone it is zero-filled memory.
static std::array<uint8_t, kScreenWidth * kScreenHeight> frame;
// Whether the frame may hold anything but zeros: it was handed out since it
// was last cleared. A frame never drawn into is not cleared again, so that
// its pages are first touched by what is drawn.
static bool frameHandedOut = false;

// Set by the signal handler (on Windows by the console's thread), so it
// lives outside the record; a lock-free atomic is safe in both.
static std::atomic<int> stopSignal = 0;
// A signal handler may only touch atomics that are lock-free, so a platform without them must fail
// to build.
static_assert(std::atomic<int>::is_always_lock_free);

// Does no more than store the number, since little else is allowed inside a signal handler.
// Relaxed order is enough because no other data is handed over with it.
void NoteStopSignal(int number) {
    stopSignal.store(number, std::memory_order_relaxed);
}

[[noreturn]] static void QuitNow() {
    if (host.quitHandler) host.quitHandler();
    std::exit(0);
}

// A signal that arrives while no quit handler is set stays noted, and counts as waiting once a
// handler is installed.
bool StopSignalWaiting() {
    return stopSignal.load(std::memory_order_relaxed) != 0 && host.quitHandler;
}

// Every look at the input goes through here too.
void TakeUpStopSignal() {
    if (StopSignalWaiting()) QuitNow();
}

static void PollBackend(bool waiting) {
    TakeUpStopSignal();
    if (host.backend) host.backend->poll(waiting);
}

// Keeps the address only, so the backend must outlive its use here.
void PlatformSetBackend(const Backend& backend) {
    host.chosen = &backend;
}

bool PlatformStartWith(const Backend& backend) {
    PlatformSetBackend(backend);
    return PlatformStart();
}

// A platform still running is stopped first. The quit handler, close guard and abort handler
// survive a restart; the move handler does not.
bool PlatformStart() {
    if (host.backend) PlatformStop();
    const Backend* backend = host.chosen;
    if (!backend) return false;
    ClearFrame();
    ResetPalette();
    host.keyHead = host.keyCount = 0;
    host.shift = host.caps = false;
    host.takenCase = KeyCase::Keyboard;
    host.wheel = 0;
    host.buttons = host.pressesUnseen = host.buttonsLooked = 0;
    host.minX = host.minY = 0;
    host.maxX = kScreenWidth - 1;
    host.maxY = kScreenHeight - 1;
    host.mouseX = kScreenWidth / 2;
    host.mouseY = kScreenHeight / 2;
    host.moveHandler = nullptr;
    host.mousePresent = HostMousePresent();
    // Set after the resets, so that their FrameChanged calls reach no backend that is not open
    // yet. What open() feeds, such as Caps Lock, comes after the resets and is kept.
    host.backend = backend;
    if (!backend->open()) {
        host.backend = nullptr;
        return false;
    }
    return true;
}

void PlatformStop() {
    if (!host.backend) return;
    host.backend->close();
    host.backend = nullptr;
    host.moveHandler = nullptr;
}

bool PlatformStarted() {
    return host.backend != nullptr;
}

void ClearFrame() {
    if (frameHandedOut) frame.fill(0);
    frameHandedOut = false;
    FrameChanged();
}

bool FrameBlank() {
    return !frameHandedOut;
}

// Marks the frame as drawn into even if the caller only reads. Fetch the pointer again after
// ClearFrame: writing through an older one leaves the mark unset, and the next clear would skip
// the fill.
uint8_t* FrameBuffer() {
    frameHandedOut = true;
    return frame.data();
}

void FrameChanged() {
    if (host.backend) host.backend->frameChanged();
}

void HostRefreshWindow() {
    if (host.backend) host.backend->refresh();
}

// The index wraps instead of failing: 64 reads entry 0.
PaletteEntry GetPaletteEntry(int index) {
    return host.palette[index & 63];
}

void SetPaletteEntry(int index, PaletteEntry entry) {
    // Components are masked, not clamped: 64 becomes 0.
    host.palette[index & 63] = {uint8_t(entry.red & 63), uint8_t(entry.green & 63),
                                uint8_t(entry.blue & 63)};
    FrameChanged();
}

void SetPalette(const std::array<PaletteEntry, 64>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        host.palette[i] = {uint8_t(entries[i].red & 63), uint8_t(entries[i].green & 63),
                           uint8_t(entries[i].blue & 63)};
    FrameChanged();
}

int PaletteIndexOfColour(int colour) {
    return kColourToEntry[colour & 15];
}

void ResetPalette() {
    for (int i = 0; i < 64; ++i)
        host.palette[i] = DefaultEntry(i);
    FrameChanged();
}

void CurrentColours(uint32_t argb[16]) {
    for (int c = 0; c < 16; ++c) {
        PaletteEntry e = host.palette[kColourToEntry[c]];
        // Widens 6 bits to 8 by repeating the top two bits below, so that the full range is
        // reached: 63 gives 252 + 3 = 255, and 42 gives 168 + 2 = 170.
        auto eight = [](uint8_t v) { return uint32_t(v << 2 | v >> 4); };
        argb[c] = 0xFF000000u | eight(e.red) << 16 | eight(e.green) << 8 | eight(e.blue);
    }
}

bool HostKeyWaiting() {
    PollBackend(false);
    return host.keyCount > 0;
}

HostKey HostTakeKey() {
    while (host.keyCount == 0) {
        // With no backend no key could ever arrive, so an empty key is returned instead of looping
        // for good.
        if (!host.backend) return {0, 0};
        PollBackend(true);
        // Checked again because the poll may just have queued a key; resting then would delay it.
        if (host.keyCount == 0) host.backend->waitForInput();
    }
    HostKey key = host.keys[host.keyHead];
    host.keyHead = (host.keyHead + 1) % kKeyQueueSize;
    --host.keyCount;
    host.takenCase = key.letterCase;
    return key;
}

// A key with its own case overrides the real Shift until the next key is taken: Small reads as not
// held even while Shift is down.
bool HostShiftHeld() {
    return host.takenCase == KeyCase::Keyboard ? host.shift : host.takenCase == KeyCase::Capital;
}
bool HostCapsLock() {
    return host.takenCase == KeyCase::Keyboard && host.caps;
}

uint32_t HostNowMs() {
    return host.backend ? host.backend->now() : 0;
}

void HostWaitMs(uint32_t ms) {
    TakeUpStopSignal();
    if (host.backend) host.backend->waitMs(ms);
}

bool HostMousePresent() {
    const char* noMouse = std::getenv("HALVANE_NO_MOUSE");
    return !(noMouse && std::strcmp(noMouse, "1") == 0);
}

void HostMousePosition(int& x, int& y) {
    PollBackend(true);
    x = host.mouseX;
    y = host.mouseY;
}

void HostLastMousePosition(int& x, int& y) {
    x = host.mouseX;
    y = host.mouseY;
}

uint8_t HostMouseButtons() {
    PollBackend(true);
    return host.buttons;
}

bool HostButtonDown(uint8_t button) {
    PollBackend(true);
    // A left click pressed and released between two looks leaves buttons at 0 but pressesUnseen at
    // 1, so this look returns true and the next one false.
    const bool down = ((host.buttons | host.pressesUnseen) & button) != 0;
    host.pressesUnseen &= uint8_t(~button);
    host.buttonsLooked |= button;
    return down;
}

void HostEndButtonPass() {
    // With presses 3 unseen and only button 1 looked at, 3 & 1 keeps the left press, which came
    // after that look, and drops the right one.
    host.pressesUnseen &= host.buttonsLooked;
    host.buttonsLooked = 0;
}

void HostDropUnseenPresses() {
    host.pressesUnseen = 0;
    host.buttonsLooked = 0;
}

int HostTakeWheel() {
    PollBackend(true);
    const int notches = host.wheel;
    host.wheel = 0;
    return notches;
}

static void ClampMouse() {
    host.mouseX = host.mouseX < host.minX   ? host.minX
                  : host.mouseX > host.maxX ? host.maxX
                                            : host.mouseX;
    host.mouseY = host.mouseY < host.minY   ? host.minY
                  : host.mouseY > host.maxY ? host.maxY
                                            : host.mouseY;
}

// The corners may come in either order, and both ends are inclusive. The position is pulled inside
// at once, without calling the move handler or warping the host's pointer.
void HostSetMouseLimits(int x1, int y1, int x2, int y2) {
    host.minX = x1 < x2 ? x1 : x2;
    host.maxX = x1 < x2 ? x2 : x1;
    host.minY = y1 < y2 ? y1 : y2;
    host.maxY = y1 < y2 ? y2 : y1;
    ClampMouse();
}

void HostSetMousePosition(int x, int y) {
    host.mouseX = x;
    host.mouseY = y;
    ClampMouse();
    if (host.backend) host.backend->warpMouse(host.mouseX, host.mouseY);
}

void HostSetMouseMoveHandler(MouseMoveHandler handler) {
    host.moveHandler = handler;
}
void HostSetQuitHandler(QuitHandler handler) {
    host.quitHandler = handler;
}

CloseGuard HostSetCloseGuard(CloseGuard guard) {
    const CloseGuard replaced = host.closeGuard;
    host.closeGuard = guard;
    return replaced;
}

void HostSetAbortHandler(AbortHandler handler) {
    host.abortHandler = handler;
}

void AbortRun(const char* why, int code) {
    ErrorLine({why});
    AbortHandler handler = host.abortHandler;
    // Cleared before the call, so that a handler which itself ends in AbortRun is not entered a
    // second time.
    host.abortHandler = nullptr;
    if (handler) handler();
    TraceLine("exit", std::to_string(code));
    std::exit(code);
}

bool KeyQueueFull() {
    return host.keyCount == kKeyQueueSize;
}
bool KeyQueued() {
    return host.keyCount > 0;
}

void FeedTypedCharacter(uint32_t codePoint) {
    const int byte = UnicodeToCodePage(codePoint);
    // Results below 32 are dropped, so control characters never enter the queue this way.
    if (byte >= 32) FeedKey(KeyTypingCharacter(uint8_t(byte)));
}

void FeedWheel(int notches) {
    if (host.mousePresent) host.wheel += notches;
}

void FeedKey(HostKey key) {
    if (host.keyCount == kKeyQueueSize) return;  // a full queue drops keys, as a PC does
    // With the head at 62 and 3 keys queued, the new key goes to 65 % 64 = slot 1.
    host.keys[(host.keyHead + host.keyCount) % kKeyQueueSize] = key;
    ++host.keyCount;
}

void FeedMouseMove(int x, int y) {
    if (!host.mousePresent) return;
    int oldX = host.mouseX, oldY = host.mouseY;
    host.mouseX = x;
    host.mouseY = y;
    ClampMouse();
    // Compared after clamping, so pushing against a limit does not call the handler. The new
    // position is already stored when it runs.
    if ((host.mouseX != oldX || host.mouseY != oldY) && host.moveHandler)
        host.moveHandler(host.mouseX, host.mouseY);
}

void FeedMouseButtons(uint8_t buttons) {
    if (!host.mousePresent) return;
    // Picks the buttons that were up and are now down, so it must run before buttons is replaced:
    // going from 1 to 3 notes only 2.
    host.pressesUnseen |= buttons & 3 & ~host.buttons;
    host.buttons = buttons & 3;
}
void FeedShift(bool held) {
    host.shift = held;
}
void FeedCaps(bool on) {
    host.caps = on;
}

void FeedQuit() {
    if (host.guardAsking) return;
    if (host.closeGuard) {
        // The guard may poll input while it asks, which can bring a second close in here; the flag
        // makes that one return at once.
        host.guardAsking = true;
        const bool end = host.closeGuard();
        host.guardAsking = false;
        if (!end) return;
    }
    QuitNow();
}

void HostClose() {
    FeedQuit();
}
