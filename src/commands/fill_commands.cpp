#include "commands/fill_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "commands/value_argument.h"
#include "dos/dos_file.h"
#include "language/command_forms.h"
#include "platform/platform.h"
#include "script/script_state.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/working_change.h"

namespace {

// Values go out a block at a time; the size holds whole values of every
// width.
constexpr uint32_t kBlockBytes = 16384;
constexpr uint64_t kLargestFile = 0xFFFFFFFF;
constexpr int kLongIntType = static_cast<int>(ValueType::LongInt);

// The count and the value are literals only, both scanned as long
// integers: the value is cut to the type's width afterwards, so that -1
// fills bytes with 255.
constexpr ArgumentRules kFillArgument = {"", false, false, 0, nullptr};
// The fill's code for each of the argument's, in their order: an empty
// field is no number either, and literals are never asked for.
constexpr std::array<WriteCode, kArgumentCodeCount> kArgumentCodes = {
    WriteCode::Done,      WriteCode::ConversionError, WriteCode::ConversionError,
    WriteCode::UserBreak, WriteCode::ReadError,
};

}  // namespace

WriteCode FillValues(int type, std::string& args) {
    if (type < 1 || type > 5) return WriteCode::NeedValue;
    if (WriteCode code = PrepareWrite(); code != WriteCode::Done) return code;
    ArgumentValue count, value;
    ArgumentCode code = TakeValueArgument(kLongIntType, args, kFillArgument, count);
    if (code == ArgumentCode::Given)
        code = TakeValueArgument(kLongIntType, args, kFillArgument, value);
    if (code != ArgumentCode::Given) return kArgumentCodes[size_t(code)];
    if (count.number < 1) return WriteCode::Done;

    const NumberBytes one = WriteNumberBytes(type, value.number);
    const uint32_t width = one.width;
    std::array<uint8_t, kBlockBytes> block = {};
    for (uint32_t i = 0; i < kBlockBytes; ++i)
        block[i] = one.bytes[i % width];
    uint32_t start = 0;
    if (!DosPosition(scriptState.workingFile, start)) return WriteCode::WriteError;
    // A fill that would pass the 32-bit limit fails before it writes.
    const uint64_t total = uint64_t{uint32_t(count.number)} * width;
    if (start + total > kLargestFile) return WriteCode::WriteError;
    // A short fill is one write (with its own checks), a longer one is
    // noted first.
    if (FitsOneWrite(start, uint32_t(total)))
        return WriteWorkingBytes(block.data(), uint32_t(total)) ? WriteCode::Done
                                                                : WriteCode::WriteError;
    WorkingChange change;
    if (!BeginWorkingChange(change) || !NoteOldBytes(change, start, uint32_t(total)))
        return WriteCode::WriteError;
    // A fill that makes the file longer is undone when it fails part way, so
    // that the file keeps its old size and bytes; within the file the values
    // already written stay. A fill cut short by a stop signal is undone
    // either way.
    const bool extends = change.startPosition + total > change.oldSize;
    const uint32_t perBlock = kBlockBytes / width;
    for (uint32_t left = uint32_t(count.number); left > 0;) {
        if (StopSignalWaiting()) {
            UndoWorkingChange(change);
            DropChangeNote(change);
            TakeUpStopSignal();
        }
        const uint32_t values = std::min(left, perBlock);
        if (!DosWrite(scriptState.workingFile, block.data(), values * width)) {
            if (extends) UndoWorkingChange(change);
            return WriteCode::WriteError;
        }
        left -= values;
    }
    return EndWorkingChange(change) ? WriteCode::Done : WriteCode::WriteError;
}

int CmdFill(uint8_t command, std::string& args) {
    const int type = CommandValueType(command);
    return ReportWriteCode(FillValues(type, args));
}
