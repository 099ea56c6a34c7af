#include "commands/seek_commands.h"

#include <array>
#include <cstdint>

#include "workfile/working_file.h"
#include "dos/dos_file.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

// The highest position the file services address.
constexpr int64_t kLastPosition = 0xFFFFFFFF;

int Fail(const char* failure) {
    ReportScriptError(failure);
    return 0;
}

// Computed in 64 bits, so that a move before the start or beyond 32 bits
// is seen instead of wrapping round to some other position.
int SeekTo(int64_t target, const char* failure) {
    if (target < 0 || target > kLastPosition) return Fail(failure);
    if (!DosSeek(scriptState.workingFile, static_cast<uint32_t>(target))) return Fail(failure);
    return 1;
}

// Field 1 as a long-integer number text; false when it is not one.
bool TakeOffset(std::string& args, int32_t& offset) {
    std::string field = TakeField(args);
    TakeConversionError();  // a flag left by an earlier scan is not ours
    offset = ParseLongInt(field);
    return !TakeConversionError();
}

// From the current position, n bytes on (direction 1) or back (-1).
int SeekRelative(std::string& args, int direction, const char* failure) {
    if (!RequireOpenFile()) return 0;
    int32_t offset = 0;
    uint32_t position = 0;
    if (!TakeOffset(args, offset)) return Fail(failure);
    if (!DosPosition(scriptState.workingFile, position)) return Fail(failure);
    return SeekTo(int64_t{position} + direction * int64_t{offset}, failure);
}

}  // namespace

int CmdSeekBegin(std::string&) {
    if (!RequireOpenFile()) return 0;
    return SeekTo(0, "can't seek to the begin file");
}

int CmdSeekAbsolute(std::string& args) {
    constexpr const char* kFailure = "can't seek absolute in the file";
    if (!RequireOpenFile()) return 0;
    int32_t offset = 0;
    if (!TakeOffset(args, offset)) return Fail(kFailure);
    return SeekTo(offset, kFailure);
}

int CmdSeekForward(std::string& args) {
    return SeekRelative(args, 1, "can't seek forward in the file");
}

int CmdSeekBackward(std::string& args) {
    return SeekRelative(args, -1, "can't seek backward in the file");
}

int CmdSeekEnd(std::string&) {
    constexpr const char* kFailure = "can't seek to the end file";
    if (!RequireOpenFile()) return 0;
    uint32_t size = 0;
    if (!DosSize(scriptState.workingFile, size)) return Fail(kFailure);
    return SeekTo(size, kFailure);
}

int CmdSeek(uint8_t command, std::string& args) {
    constexpr std::array kCommands = {CmdSeekBegin, CmdSeekAbsolute, CmdSeekForward,
                                      CmdSeekBackward, CmdSeekEnd};
    return kCommands[command - 50](args);
}
