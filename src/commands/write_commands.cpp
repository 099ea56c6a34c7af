#include "commands/write_commands.h"

#include <array>
#include <cstdint>

#include "commands/seek_and_read.h"
#include "commands/value_argument.h"
#include "dos/dos_file.h"
#include "dos/probe_writable.h"
#include "language/command_forms.h"
#include "script/script_state.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/working_change.h"

namespace {

constexpr int kStringType = static_cast<int>(ValueType::String);

// The number the question starts from: the one now at the position, left
// in the TempValue field of the type with the position where it was; at
// the end of the file all five number fields become 0 instead. A failed
// read has been reported.
bool NumberInFile(int type, int32_t& start) {
    if (DosEof(scriptState.workingFile)) {
        SetTempSlots({});
    } else if (!PeekTempNumber(type)) {
        return false;
    }
    start = TempNumber(type);
    return true;
}

// The value argument: a literal, "<TEMP>" or a question that starts from
// the value in the file, its prompt cut to the longest text a line holds.
constexpr ArgumentRules kWriteArgument = {"write", true, true, 255, NumberInFile};
// The write's code for each of the argument's, in their order.
constexpr std::array<WriteCode, kArgumentCodeCount> kArgumentCodes = {
    WriteCode::Done,      WriteCode::NeedValue, WriteCode::ConversionError,
    WriteCode::UserBreak, WriteCode::ReadError,
};

// The bytes to write for field 1 and, after "<?>", the fields behind it.
WriteCode TakeValue(int type, std::string& args, std::string& bytes) {
    ArgumentValue value;
    const ArgumentCode code = TakeValueArgument(type, args, kWriteArgument, value);
    if (code != ArgumentCode::Given) return kArgumentCodes[size_t(code)];
    if (type == kStringType) {
        // A string value holds 30 characters wherever it comes from.
        bytes = value.text.substr(0, kStringValueLength);
    } else {
        bytes = WriteNumberBytes(type, value.number).Text();
    }
    return WriteCode::Done;
}

}  // namespace

WriteCode WriteValue(int type, std::string& args) {
    if (type < 1 || type > 6) return WriteCode::NeedValue;
    if (WriteCode code = PrepareWrite(); code != WriteCode::Done) return code;
    std::string bytes;
    if (WriteCode code = TakeValue(type, args, bytes); code != WriteCode::Done) return code;
    if (!ProbeWritable()) return WriteCode::WriteError;
    if (!WriteWorkingBytes(bytes.data(), static_cast<uint32_t>(bytes.size())))
        return WriteCode::WriteError;
    return WriteCode::Done;
}

WriteCode WriteFixedText(std::string& args) {
    if (WriteCode code = PrepareWrite(); code != WriteCode::Done) return code;
    std::string lengthField = TakeField(args);
    TakeConversionError();  // a flag left by an earlier scan is not ours
    const uint8_t length = ParseByte(lengthField);
    if (TakeConversionError()) return WriteCode::ConversionError;
    // An asked text is cut to the length, which its prompt names.
    ArgumentRules rules = kWriteArgument;
    rules.textLimit = length;
    ArgumentValue value;
    const ArgumentCode code = TakeValueArgument(kStringType, args, rules, value);
    if (code != ArgumentCode::Given) return kArgumentCodes[size_t(code)];
    std::string bytes = value.text.substr(0, length);
    bytes.resize(length, '\0');
    if (!ProbeWritable()) return WriteCode::WriteError;
    if (!WriteWorkingBytes(bytes.data(), length)) return WriteCode::WriteError;
    return WriteCode::Done;
}

int CmdWriteFixedText(std::string& args) {
    return ReportWriteCode(WriteFixedText(args));
}

int CmdWriteValue(uint8_t command, std::string& args) {
    const int type = CommandValueType(command);
    return ReportWriteCode(WriteValue(type, args));
}
