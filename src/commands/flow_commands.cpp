#include "commands/flow_commands.h"

#include "dos/dos_file.h"
#include "script/labels.h"
#include "script/script_state.h"
#include "script/status_area.h"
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

int CmdLabel(std::string&) {
    return 1;
}

int CmdEnd(std::string&) {
    return 0;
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
