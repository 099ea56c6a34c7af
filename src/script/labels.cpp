#include "script/labels.h"

#include <unordered_map>

#include "script/line_store.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

// The label alone, without the separator behind it.
std::string LabelText(std::string_view args) {
    return std::string(args.substr(0, args.find(char(kFieldSeparator))));
}

bool ReportLabelNotFound(std::string_view args) {
    ReportScriptError("label: " + LabelText(args) + " not found");
    return false;
}

}  // namespace

uint16_t FindLabel(std::string_view label) {
    // The labels of the stored lines, each name in upper case with the line
    // of its first label, built on the first search after the lines changed.
    static struct {
        bool built;
        uint32_t changes;
        uint16_t lineCount;
        std::unordered_map<std::string, uint16_t> lines;
    } index = {};
    if (!index.built || index.changes != lineStore.changes ||
        index.lineCount != lineStore.lineCount) {
        index.lines.clear();
        for (uint32_t n = 1; n <= lineStore.lineCount; ++n) {
            const std::string_view line = LineText(n);
            // The first field and the rest as TakeField leaves them: a line
            // without a separator is its own field and its own rest.
            const size_t end = line.find(char(kFieldSeparator));
            const std::string_view rest =
                end == std::string_view::npos ? line : line.substr(end + 1);
            if (line.substr(0, end) != "173") continue;
            index.lines.emplace(UpperText(rest), uint16_t(n));  // the first one stays
        }
        index.built = true;
        index.changes = lineStore.changes;
        index.lineCount = lineStore.lineCount;
    }
    const auto found = index.lines.find(UpperText(label));
    return found == index.lines.end() ? 0 : found->second;
}

bool CmdJump(std::string& args) {
    uint16_t line = FindLabel(args);
    if (line == 0) return ReportLabelNotFound(args);
    scriptState.currentLine = line;
    return true;
}

bool CmdCall(std::string& args) {
    if (!DosIsOpen(scriptState.workingFile)) {
        ReportScriptError("not open any file");
        return false;
    }
    uint16_t line = FindLabel(args);
    if (line == 0) return ReportLabelNotFound(args);
    if (scriptState.callDepth == kCallStackSize) {
        ReportScriptError("call stack overflow");
        return false;
    }
    uint32_t position = 0;
    if (!DosPosition(scriptState.workingFile, position)) {
        ReportScriptError("read error from " + scriptState.fileName);
        return false;
    }
    CallEntry& entry = scriptState.callStack[scriptState.callDepth++];
    entry.returnLine = scriptState.currentLine;
    entry.returnPosition = int32_t(position);
    scriptState.currentLine = line;
    return true;
}

bool CmdReturn(std::string&) {
    if (!DosIsOpen(scriptState.workingFile)) {
        ReportScriptError("not open any file");
        return false;
    }
    if (scriptState.callDepth == 0) {
        ReportScriptError("not save any data on call stack");
        return false;
    }
    const CallEntry& entry = scriptState.callStack[scriptState.callDepth - 1];
    scriptState.currentLine = entry.returnLine;
    if (!DosSeek(scriptState.workingFile, uint32_t(entry.returnPosition))) {
        ReportScriptError("seek error in the file " + scriptState.fileName);
        return false;
    }
    --scriptState.callDepth;
    return true;
}
