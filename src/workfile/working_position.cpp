#include "workfile/working_position.h"

#include <array>

#include "dos/dos_file.h"
#include "script/script_state.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

// The highest position the file services address.
constexpr int64_t kLastPosition = 0xFFFFFFFF;

}  // namespace

bool SeekWorkingTo(int64_t target) {
    if (target < 0 || target > kLastPosition) return false;
    return DosSeek(scriptState.workingFile, static_cast<uint32_t>(target));
}

bool SeekWorkingBy(int64_t count) {
    uint32_t position = 0;
    if (!DosPosition(scriptState.workingFile, position)) return false;
    return SeekWorkingTo(int64_t{position} + count);
}

bool ReadWorkingNumber(int type, int32_t& value) {
    // A local buffer first: a short read may have filled part of it.
    std::array<uint8_t, kWidestNumber> bytes = {};
    if (!DosRead(scriptState.workingFile, bytes.data(), TypeWidth(type))) return false;
    value = ReadNumberBytes(type, bytes.data());
    return true;
}
