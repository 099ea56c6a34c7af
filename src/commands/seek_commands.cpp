#include "commands/seek_commands.h"

#include <cstdint>

#include "commands/seek_and_read.h"
#include "dos/dos_file.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "workfile/working_file.h"

namespace {

bool Fail(std::string_view failure) {
    ReportScriptError(failure);
    return false;
}

// Field 1 as a long-integer number text, or "<TEMP>" for the TempValue's
// long integer part, so that a script can seek to an offset it has read;
// false when it is neither.
bool TakeOffset(std::string& args, int32_t& offset) {
    std::string field = TakeField(args);
    if (TrimSpaces(field) == kTempArgument) {
        offset = scriptState.tempLongInt;
        return true;
    }
    TakeConversionError();  // a flag left by an earlier scan is not ours
    offset = ParseLongInt(field);
    return !TakeConversionError();
}

// From the current position, n bytes on (direction 1) or back (-1).
int SeekRelative(std::string& args, int direction, std::string_view failure) {
    if (!RequireOpenFile()) return 0;
    int32_t offset = 0;
    if (!TakeOffset(args, offset)) return Fail(failure);
    return SeekByOrReport(direction * int64_t{offset}, failure);
}

}  // namespace

int CmdSeekBegin(std::string&) {
    if (!RequireOpenFile()) return 0;
    return SeekOrReport(0, "can't seek to the begin file");
}

int CmdSeekAbsolute(std::string& args) {
    constexpr std::string_view kFailure = "can't seek absolute in the file";
    if (!RequireOpenFile()) return 0;
    int32_t offset = 0;
    if (!TakeOffset(args, offset)) return Fail(kFailure);
    return SeekOrReport(offset, kFailure);
}

int CmdSeekForward(std::string& args) {
    return SeekRelative(args, 1, "can't seek forward in the file");
}

int CmdSeekBackward(std::string& args) {
    return SeekRelative(args, -1, kSeekBackwardFailure);
}

int CmdSeekEnd(std::string&) {
    constexpr std::string_view kFailure = "can't seek to the end file";
    if (!RequireOpenFile()) return 0;
    uint32_t size = 0;
    if (!DosSize(scriptState.workingFile, size)) return Fail(kFailure);
    return SeekOrReport(size, kFailure);
}
