#include "commands/compare_commands.h"

#include <array>

#include "commands/ask_number.h"
#include "language/command_forms.h"
#include "script/script_state.h"
#include "script/skip_statement.h"
#include "script/status_area.h"
#include "ui/dialog_input.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

constexpr int kAskWidth = 500;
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

// Shows the dialog until it gives a text; an empty one (also a cancel) asks
// whether to give up. False when the user gives up.
bool AskAnswer(std::string_view prompt, std::string& answer) {
    for (;;) {
        WaitInputIdle();
        answer.clear();
        AskTextBlank(answer, kAskWidth, prompt);
        if (!answer.empty()) return true;
        if (AskYesNo("Nothing read! Are you sure exit?")) return false;
    }
}

// "<?>" for a number: the bound fields, then the prompt field.
CompareCode AskNumber(int type, std::string& args, int32_t& value) {
    NumberBounds bounds;
    if (!TakeBounds(type, args, bounds)) return CompareCode::ConversionError;
    const std::string prompt = BoundsPrompt(args, type, "compare", bounds);
    return AskNumberWithin(type, bounds, prompt, kAskWidth, nullptr, value)
               ? CompareCode::Done
               : CompareCode::UserBreak;
}

// "<?>" for a string: the prompt field; the answer is cut to the longest
// string value.
CompareCode AskString(std::string& args, std::string& given) {
    std::string prompt = TakeField(args);
    prompt =
        prompt.empty() ? "Type string to compare [Max. 30 chars]" : prompt + " [Max. 30 chars]";
    if (!AskAnswer(prompt, given)) return CompareCode::UserBreak;
    if (given.size() > kStringValueLength) given.resize(kStringValueLength);
    return CompareCode::Done;
}

// The value of a number line, from the line or asked; Done when there is one.
CompareCode TakeNumber(int type, std::string& args, int32_t& value) {
    std::string field = TrimSpaces(TakeField(args));
    if (field == kAskMarker) return AskNumber(type, args, value);
    if (field.empty()) return CompareCode::NeedValue;
    TakeConversionError();
    value = ParseTyped(type, field);
    return TakeConversionError() ? CompareCode::ConversionError : CompareCode::Done;
}

CompareCode TakeString(std::string& args, std::string& given) {
    given = TakeField(args);
    if (TrimSpaces(given) == kAskMarker) return AskString(args, given);
    return given.empty() ? CompareCode::NeedValue : CompareCode::Done;
}

}  // namespace

std::string_view CompareCodeText(CompareCode code) {
    for (const CodeText& entry : kCodeTexts)
        if (entry.code == code) return entry.text;
    return {};
}

CompareCode CompareValue(int type, std::string& args) {
    bool equal = false;
    if (type == kStringType) {
        std::string given;
        if (CompareCode code = TakeString(args, given); code != CompareCode::Done) return code;
        // Only the places of the given text count; the stored text holds no
        // characters behind its own length, so a longer text differs.
        equal = std::string_view(scriptState.tempString).starts_with(given);
    } else {
        int32_t value = 0;
        if (CompareCode code = TakeNumber(type, args, value); code != CompareCode::Done)
            return code;
        equal = value == TempNumber(type);
    }
    if (!equal) SkipNextStatement();
    return CompareCode::Done;
}

int CmdCompareValue(uint8_t command, std::string& args) {
    const CompareCode code = CompareValue(CommandValueType(command), args);
    if (code != CompareCode::Done) ReportScriptError(CompareCodeText(code));
    return static_cast<int>(code);
}
