#include "commands/fill_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "dos/dos_file.h"
#include "script/script_state.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/typed_value.h"

namespace {

// Values go out a block at a time; the size holds whole values of every
// width.
constexpr uint32_t kBlockBytes = 16384;
constexpr uint64_t kLargestFile = 0xFFFFFFFF;

}  // namespace

WriteCode FillValues(int type, std::string& args) {
    if (type < 1 || type > 5) return WriteCode::NeedValue;
    if (WriteCode code = PrepareWrite(); code != WriteCode::Done) return code;
    std::string countField = TakeField(args);
    std::string valueField = TakeField(args);
    TakeConversionError();  // a flag left by an earlier scan is not ours
    const int32_t count = ParseLongInt(countField);
    const int32_t value = ParseLongInt(valueField);
    if (TakeConversionError()) return WriteCode::ConversionError;
    if (count < 1) return WriteCode::Done;

    const NumberBytes one = WriteNumberBytes(type, value);
    const uint32_t width = one.width;
    uint32_t position = 0;
    if (!DosPosition(scriptState.workingFile, position)) return WriteCode::WriteError;
    // The values that fit below the 32-bit limit are written; the rest fail.
    const uint64_t room = (kLargestFile - position) / width;
    const uint32_t fitting = static_cast<uint32_t>(std::min<uint64_t>(room, uint32_t(count)));

    std::array<uint8_t, kBlockBytes> block = {};
    for (uint32_t i = 0; i < kBlockBytes; ++i)
        block[i] = one.bytes[i % width];
    const uint32_t perBlock = kBlockBytes / width;
    for (uint32_t left = fitting; left > 0;) {
        const uint32_t values = std::min(left, perBlock);
        if (!WriteWorkingBytes(block.data(), values * width)) return WriteCode::WriteError;
        left -= values;
    }
    return fitting == uint32_t(count) ? WriteCode::Done : WriteCode::WriteError;
}

int CmdFill(uint8_t command, std::string& args) {
    const int type = command - 239;
    return ReportWriteCode(FillValues(type, args));
}
