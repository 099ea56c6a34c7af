#include "commands/compare_commands.h"

#include <array>

#include "commands/value_argument.h"
#include "language/command_forms.h"
#include "script/script_state.h"
#include "script/skip_statement.h"
#include "script/status_area.h"
#include "values/value_types.h"

namespace {

constexpr int kStringType = static_cast<int>(ValueType::String);

struct CodeText {
    CompareCode code;
    std::string_view text;
};

constexpr std::array kCodeTexts = {
    CodeText{CompareCode::NeedValue, "need value to compare"},
    CodeText{CompareCode::ConversionError, "conversion error"},
    CodeText{CompareCode::UserBreak, "user break"},
};

// The value argument: a literal or a question that starts blank; "<TEMP>"
// is a literal here.
constexpr ArgumentRules kCompareArgument = {"compare", false, true, std::string::npos, nullptr};
// The compare's code for each of the argument's, in their order; a
// question that starts blank never fails to start.
constexpr std::array<CompareCode, kArgumentCodeCount> kArgumentCodes = {
    CompareCode::Done,      CompareCode::NeedValue, CompareCode::ConversionError,
    CompareCode::UserBreak, CompareCode::UserBreak,
};

}  // namespace

std::string_view CompareCodeText(CompareCode code) {
    for (const CodeText& entry : kCodeTexts)
        if (entry.code == code) return entry.text;
    return {};
}

CompareCode CompareValue(int type, std::string& args) {
    ArgumentValue value;
    const ArgumentCode code = TakeValueArgument(type, args, kCompareArgument, value);
    if (code != ArgumentCode::Given) return kArgumentCodes[size_t(code)];
    // Only the places of the given text count; the stored text holds no
    // characters behind its own length, so a longer text differs.
    const bool equal = type == kStringType
                           ? std::string_view(scriptState.tempString).starts_with(value.text)
                           : value.number == TempNumber(type);
    if (!equal) SkipNextStatement();
    return CompareCode::Done;
}

int CmdCompareValue(uint8_t command, std::string& args) {
    const CompareCode code = CompareValue(CommandValueType(command), args);
    if (code != CompareCode::Done) ReportScriptError(CompareCodeText(code));
    return static_cast<int>(code);
}
