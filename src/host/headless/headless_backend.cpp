#include "host/headless/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/event_script.h"
#include "host/host_path.h"
#include "host/screenshot.h"
#include "host/setting_file.h"
#include "platform/backend.h"
#include "platform/error_line.h"
#include "platform/platform.h"
#include "platform/trace.h"

namespace {

// Waiting for the user this long after the last event means the script
// has run out of input.
constexpr uint32_t kExhaustedAfterMs = 10000;

struct SeenLine {
    uint32_t time;
    std::string text;
};

}  // namespace

static struct {
    std::vector<InputEvent> events;
    size_t next = 0;
    uint32_t now = 0;
    uint32_t base = 0;         // time the next due time counts from
    uint32_t pending = 0;      // waits since base
    uint32_t lastApplied = 0;  // when the last event was applied
    uint8_t buttons = 0;
    int mouseX = 0, mouseY = 0;
    std::vector<SeenLine> seen;  // trace lines since the last applied event
    std::string startDir;
} headless = {};

static void ObserveTrace(std::string_view line) {
    if (headless.next < headless.events.size())
        headless.seen.push_back({headless.now, std::string(line)});
}

// Moves past waits and met awaits; true when events[next] is an event whose
// due time is known (stored in due).
static bool NextDue(uint32_t& due) {
    while (headless.next < headless.events.size()) {
        const InputEvent& e = headless.events[headless.next];
        if (e.kind == EventKind::Wait) {
            headless.pending += e.ms;
            ++headless.next;
        } else if (e.kind == EventKind::Await) {
            bool met = false;
            for (const SeenLine& line : headless.seen) {
                if (line.text.find(e.text) != std::string::npos) {
                    headless.base = line.time;
                    met = true;
                    break;
                }
            }
            if (!met) return false;
            headless.pending = 0;
            ++headless.next;
        } else {
            due = headless.base + headless.pending;
            return true;
        }
    }
    return false;
}

static void ShotPath(const std::string& file, std::string& path) {
    const bool absolute = HostRootLength(HostPathForm(file)) > 0;
    path = absolute ? file : headless.startDir + "/" + file;
}

static void Apply(const InputEvent& e) {
    switch (e.kind) {
        case EventKind::Key:
            FeedKey(e.key);
            break;
        case EventKind::Typed:
            FeedTypedCharacter(e.character);
            break;
        case EventKind::Move:
            headless.mouseX = e.x;
            headless.mouseY = e.y;
            FeedMouseMove(e.x, e.y);
            break;
        case EventKind::Press:
            headless.buttons |= e.button;
            FeedMouseButtons(headless.buttons);
            break;
        case EventKind::Release:
            headless.buttons &= uint8_t(~e.button);
            FeedMouseButtons(headless.buttons);
            break;
        case EventKind::Shift:
            FeedShift(e.on);
            break;
        case EventKind::Caps:
            FeedCaps(e.on);
            break;
        case EventKind::Shot: {
            std::string path;
            ShotPath(e.text, path);
            if (!WriteScreenshot(path)) ErrorLine({"cannot write screenshot ", path});
            break;
        }
        case EventKind::Close:
            FeedQuit();
            break;
        case EventKind::Wheel:
            FeedWheel(e.y);
            break;
        case EventKind::Wait:
        case EventKind::Await:
            break;
    }
}

static void ApplyDue() {
    uint32_t due = 0;
    while (NextDue(due) && due <= headless.now) {
        // Typed keys wait for room in the queue rather than being lost.
        const EventKind kind = headless.events[headless.next].kind;
        if ((kind == EventKind::Key || kind == EventKind::Typed) && KeyQueueFull()) break;
        const InputEvent& e = headless.events[headless.next++];
        headless.base = due;
        headless.pending = 0;
        headless.seen.clear();
        headless.lastApplied = headless.now;
        Apply(e);
    }
}

// Reads at most one byte past the bound, so that a file that grows while
// it is read, or shows no size (as /proc's do), is still read with bounded
// memory.
static bool ReadEventScript(const char* path, std::string& content, std::string& why) {
    FILE* file = OpenSettingFile(path, SettingFileUse::Read, why);
    if (!file) return false;
    content.resize(kMaxEventScriptBytes + 1);
    content.resize(std::fread(content.data(), 1, content.size(), file));
    const bool failed = std::ferror(file);
    if (failed) why = std::strerror(errno);
    std::fclose(file);
    if (failed) return false;
    if (content.size() > kMaxEventScriptBytes) {
        why = "larger than " + std::to_string(kMaxEventScriptBytes >> 20) + " MiB";
        return false;
    }
    return true;
}

// An event script that cannot be played stops the run at its start, as a
// line that cannot be read does: a test that named the wrong file fails at
// once by its name, rather than running without its events.
static bool LoadFromEnvironment() {
    const char* path = std::getenv("HALVANE_INPUT");
    if (!path || !*path) return true;
    std::string content, why;
    if (!ReadEventScript(path, content, why)) {
        ErrorLine({path, ": cannot read the event script (", why, ")"});
        std::exit(8);
    }
    int line = 0;
    std::string error;
    if (!ParseEventScript(content, headless.events, line, error)) {
        ErrorLine({path, ":", std::to_string(line), ": ", error});
        std::exit(8);
    }
    return true;
}

static bool Open() {
    headless.events.clear();
    headless.next = 0;
    headless.now = headless.base = headless.pending = headless.lastApplied = 0;
    headless.buttons = 0;
    headless.seen.clear();
    // In UTF-8 on every host, as the event script's names are.
    if (!HostCurrentDirectory(headless.startDir)) headless.startDir = ".";
    TraceSetObserver(ObserveTrace);
    return LoadFromEnvironment();
}

static void Close() {
    TraceSetObserver(nullptr);
}

static void Poll(bool waiting) {
    ++headless.now;
    ApplyDue();
    if (!waiting) return;
    uint32_t due = 0;
    bool more = NextDue(due);
    if (!more && headless.now - headless.lastApplied > kExhaustedAfterMs)
        AbortRun("headless input exhausted", 8);
}

// A key wait jumps to the next event instead of counting milliseconds.
static void WaitForInput() {
    uint32_t due = 0;
    if (NextDue(due) && due > headless.now + 1) headless.now = due - 1;
}

static uint32_t Now() {
    return headless.now;
}

static void WaitMs(uint32_t ms) {
    uint32_t target = headless.now + ms;
    uint32_t due = 0;
    while (NextDue(due) && due <= target) {
        if (due > headless.now) headless.now = due;
        ApplyDue();
    }
    headless.now = target;
}

static void FrameChangedNoop() {}
static void WarpMouse(int, int) {}
// Nothing to show, and events fall due only at the looks at the input.
static void RefreshNoop() {}

const Backend& HeadlessBackend() {
    static const Backend backend = {
        Open, Close, Poll, WaitForInput, Now, WaitMs, FrameChangedNoop, WarpMouse, RefreshNoop};
    return backend;
}

bool HeadlessLoadEvents(std::string_view script) {
    int line = 0;
    std::string error;
    std::vector<InputEvent> events;
    if (!ParseEventScript(script, events, line, error)) return false;
    headless.events = std::move(events);
    headless.next = 0;
    headless.base = headless.lastApplied = headless.now;
    headless.pending = 0;
    headless.seen.clear();
    return true;
}

bool HeadlessEventsDone() {
    uint32_t due = 0;
    return !NextDue(due) && headless.next >= headless.events.size();
}
