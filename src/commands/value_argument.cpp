#include "commands/value_argument.h"

#include <algorithm>
#include <utility>

#include "script/script_state.h"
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

struct NumberBounds {
    int32_t low = 0, high = 0;
};

// Every number of the argument, literal, bound or answer, is scanned here:
// false on a conversion error.
bool ScanNumber(int type, std::string text, int32_t& value) {
    TakeConversionError();  // a flag left by an earlier scan is not ours
    value = ParseTyped(type, text);
    return !TakeConversionError();
}

void Cut(std::string& text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
}

// The prompt field, or the command's own prompt when it is empty, with
// what the answer must be behind it.
std::string Prompt(std::string& args, std::string_view ownPrompt, std::string_view behind,
                   size_t limit) {
    std::string prompt = TakeField(args);
    if (prompt.empty()) prompt = ownPrompt;
    prompt += behind;
    Cut(prompt, limit);
    return prompt;
}

// Shows the dialog, blank or starting from startText, until the answer is
// a number of the type within the bounds. False when the player gives up.
bool AskNumberWithin(int type, const NumberBounds& bounds, std::string_view prompt,
                     const std::string* startText, int32_t& value) {
    for (;;) {
        WaitInputIdle();
        std::string answer;
        if (startText) {
            AskText(answer, kAskWidth, prompt, *startText);
        } else {
            AskTextBlank(answer, kAskWidth, prompt);
        }
        if (answer.empty()) {
            if (AskYesNo("Nothing read! Are you sure exit?")) return false;
            continue;
        }
        int32_t given = 0;
        if (ScanNumber(type, answer, given) && given >= bounds.low && given <= bounds.high) {
            value = given;
            return true;
        }
        if (!AskYesNo("Conversion error or value is out range! Repeat?")) return false;
    }
}

// "<?>" for a number: the bound fields, then the prompt field.
ArgumentCode AskNumber(int type, std::string& args, const ArgumentRules& rules, int32_t& value) {
    NumberBounds bounds;
    const bool lowScanned = ScanNumber(type, TakeField(args), bounds.low);
    const bool highScanned = ScanNumber(type, TakeField(args), bounds.high);
    if (!lowScanned || !highScanned) return ArgumentCode::Unscannable;
    const std::string prompt = Prompt(
        args, "Give in " + TypeName(type) + " to " + std::string(rules.verb),
        " [" + NumberText(bounds.low) + ".." + NumberText(bounds.high) + "]", rules.promptLimit);
    std::string startText;
    if (rules.startNumber) {
        int32_t start = 0;
        if (!rules.startNumber(type, start)) return ArgumentCode::NoStart;
        startText = NumberText(start);
    }
    const bool answered =
        AskNumberWithin(type, bounds, prompt, rules.startNumber ? &startText : nullptr, value);
    return answered ? ArgumentCode::Given : ArgumentCode::Cancelled;
}

// "<?>" for a text: the prompt field; the answer is cut to the text limit,
// at most the longest text value.
ArgumentCode AskString(std::string& args, const ArgumentRules& rules, std::string& text) {
    const size_t limit = std::min(rules.textLimit, kStringValueLength);
    const std::string prompt =
        Prompt(args, "Type string to " + std::string(rules.verb),
               " [Max. " + NumberText(int32_t(limit)) + " chars]", rules.promptLimit);
    for (;;) {
        WaitInputIdle();
        AskTextBlank(text, kAskWidth, prompt);
        if (!text.empty()) break;
        if (AskYesNo("Nothing read! Are you sure exit?")) return ArgumentCode::Cancelled;
    }
    Cut(text, limit);
    return ArgumentCode::Given;
}

}  // namespace

ArgumentCode TakeValueArgument(int type, std::string& args, const ArgumentRules& rules,
                               ArgumentValue& value) {
    std::string field = TakeField(args);
    const std::string trimmed = TrimSpaces(field);
    const bool isText = type == kStringType;
    if (rules.takesTemp && trimmed == kTempArgument) {
        if (isText) {
            value.text = scriptState.tempString;
        } else {
            value.number = TempNumber(type);
        }
        return ArgumentCode::Given;
    }
    if (rules.asks && trimmed == kAskMarker)
        return isText ? AskString(args, rules, value.text)
                      : AskNumber(type, args, rules, value.number);
    if (isText) {
        if (field.empty()) return ArgumentCode::Missing;
        value.text = std::move(field);
        return ArgumentCode::Given;
    }
    if (trimmed.empty()) return ArgumentCode::Missing;
    return ScanNumber(type, trimmed, value.number) ? ArgumentCode::Given
                                                   : ArgumentCode::Unscannable;
}
