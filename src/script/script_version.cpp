#include "script/script_version.h"

#include <algorithm>
#include <string>

#include "script/line_store.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

// The loader's word on the last version line, and the store it holds for
// (first of all the empty store: no version line).
struct {
    uint32_t lineNumber;
    uint32_t changes;
    uint16_t lineCount;
} lastVersionLine = {};

// The version the line gives when it is one (the line becomes current).
void TakeVersion(uint32_t n, uint8_t& version) {
    std::string line = GetLine(n);
    if (TakeField(line) != "253") return;
    std::string field = TakeField(line);
    version = ParseByte(field);
}

}  // namespace

bool IsVersionLine(std::string_view compiled) {
    return compiled.starts_with("253");
}

void NoteLastVersionLine(uint32_t lineNumber) {
    lastVersionLine = {lineNumber, lineStore.changes, lineStore.lineCount};
}

uint8_t ScriptVersion() {
    uint8_t version = 1;
    const uint32_t last = std::min<uint32_t>(lineStore.lineCount, uint32_t(StoredLineCount()));
    if (lastVersionLine.changes == lineStore.changes &&
        lastVersionLine.lineCount == lineStore.lineCount) {
        if (lastVersionLine.lineNumber != 0) TakeVersion(lastVersionLine.lineNumber, version);
    } else {
        // Most lines are not 253 lines; only those are copied.
        for (uint32_t n = 1; n <= last; ++n)
            if (IsVersionLine(LineText(n))) TakeVersion(n, version);
    }
    TakeConversionError();
    return version;
}
