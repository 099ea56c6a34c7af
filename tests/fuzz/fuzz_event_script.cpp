// Any text as a headless event script: a refusal names a line of the text,
// and the events are those of its lines read one at a time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/event_script.h"

// Compares these fields whatever the kind, so a stray value in a field the kind has no use for
// also counts as a difference.
static bool Same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.key.charCode == b.key.charCode &&
           a.key.scanCode == b.key.scanCode && a.x == b.x && a.y == b.y && a.button == b.button &&
           a.ms == b.ms && a.on == b.on && a.text == b.text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> events;
    int errorLine = 0;
    std::string error;
    const bool read = ParseEventScript(script, events, errorLine, error);
    // Counts the piece after the last newline as a line too, even when empty: "a\n" has 2 lines,
    // and an empty script has 1.
    int lineCount = 1;
    for (char c : script)
        lineCount += c == '\n';
    if (!read) {
        if (errorLine < 1 || errorLine > lineCount || error.empty()) std::abort();
        return 0;
    }
    std::vector<InputEvent> oneByOne;
    // With <= the empty piece after a final newline is parsed as well: "a\n" gives pieces at 0 and
    // 2, then start becomes 3 and the loop ends.
    for (size_t start = 0; start <= script.size();) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::vector<InputEvent> line;
        int lineError = 0;
        // A script accepted whole must have every line accepted alone, so no line may depend on an
        // earlier one.
        if (!ParseEventScript(script.substr(start, end - start), line, lineError, error))
            std::abort();
        oneByOne.insert(oneByOne.end(), line.begin(), line.end());
        start = end + 1;
    }
    // Equal sizes also keep oneByOne[i] in range below.
    if (oneByOne.size() != events.size()) std::abort();
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        if (!Same(e, oneByOne[i])) std::abort();
        if ((e.kind == EventKind::Await || e.kind == EventKind::Shot) && e.text.empty())
            std::abort();
        if ((e.kind == EventKind::Press || e.kind == EventKind::Release) && e.button != 1 &&
            e.button != 2)
            std::abort();
        // The longest wait allowed is the largest signed 32-bit value.
        if (e.kind == EventKind::Wait && e.ms > 0x7FFFFFFFu) std::abort();
    }
    return 0;
}
