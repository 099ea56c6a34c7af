#include "commands/seek_and_read.h"

#include <array>

#include "script/script_state.h"
#include "script/status_area.h"
#include "values/value_types.h"
#include "workfile/working_file.h"
#include "workfile/working_position.h"

namespace {

// The read failures of types 1 to 5.
constexpr std::array<std::string_view, 5> kReadFailures = {
    "can't read byte from the file ",          "can't read word from the file ",
    "can't read short integer from the file ", "can't read integer from the file ",
    "can't read long integer from the file ",
};

bool Fail(std::string_view failure) {
    ReportScriptError(failure);
    return false;
}

}  // namespace

bool SeekOrReport(int64_t target, std::string_view failure) {
    return SeekWorkingTo(target) || Fail(failure);
}

bool SeekByOrReport(int64_t count, std::string_view failure) {
    return SeekWorkingBy(count) || Fail(failure);
}

bool ReadTempNumber(int type) {
    if (!RequireOpenFile()) return false;
    int32_t value = 0;
    if (!ReadWorkingNumber(type, value)) return Fail(kReadFailures[size_t(type - 1)]);
    SetTempNumber(type, value);
    return true;
}

bool PeekTempNumber(int type) {
    return ReadTempNumber(type) && SeekByOrReport(-int64_t{TypeWidth(type)}, kSeekBackwardFailure);
}
