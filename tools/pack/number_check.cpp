// Numbers the runner reads otherwise than they look: a letter glued to a
// number ("1O" is 1), words before one that the scanner passes over, a
// number that does not fit its type and is cut, or a bound that does not
// scan and becomes part of the title; and arguments scanned only when the
// line runs that can never be a value.
#include <cctype>

#include "language/command_forms.h"
#include "pack/script_checks.h"
#include "values/codepage.h"
#include "values/number_scan.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

constexpr int kByte = 1, kWord = 2, kLong = 5;

// The characters a number is made of, as the scanner takes them: "$",
// digits and the hex letters, and for the signed types the signs.
bool InNumber(char c, bool withSign) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == '$' ||
           (withSign && (c == '+' || c == '-'));
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Looks like a number: digits after an optional sign, or "$" and hex digits.
bool LooksNumeric(std::string_view run) {
    if (!run.empty() && (run[0] == '+' || run[0] == '-')) run.remove_prefix(1);
    const bool hex = !run.empty() && run[0] == '$';
    if (hex) run.remove_prefix(1);
    if (run.empty()) return false;
    for (char c : run)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                  : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    return true;
}

// The numbers of one line, scanned one after the other as the runner
// scans them; one finding a line at most.
struct NumberWalk {
    const CompiledScript& script;
    size_t n;
    Findings& findings;
    std::string_view rest;
    bool told = false;

    void Tell(std::string_view kind, std::string text) {
        if (told) return;
        told = true;
        script.Add(findings, kind, n, std::move(text));
    }

    // The next number, of type, in the role it has on the line; an optional
    // one may be missing. False when the runner's scan does not take one.
    bool Next(int type, const std::string& role, bool optional = false, bool fits = true) {
        const bool withSign = type != kByte && type != kWord;
        size_t start = 0;
        while (start < rest.size() && !InNumber(rest[start], withSign))
            ++start;
        size_t stop = start;
        while (stop < rest.size() && InNumber(rest[stop], withSign))
            ++stop;
        const std::string_view skipped = rest.substr(0, start),
                               run = rest.substr(start, stop - start);
        std::string_view scan = rest;
        int32_t value = 0;
        const bool scanned = ScanTyped(type, scan, value);
        rest = rest.substr(stop);
        const std::string number = CodePageToUtf8(run);
        const std::string name = TypeName(type == 7 ? kLong : type);
        const std::string range = std::string(MinText(type)) + " to " + std::string(MaxText(type));
        if (!scanned) {
            if (optional && LooksNumeric(run)) {
                Tell("number-fit", number + " is no " + name + " (" + range +
                                       "): the runner does not take it as " + role +
                                       " but shows it as part of the title; give a number "
                                       "within the type");
            }
            return false;
        }
        size_t glued = 0;
        while (glued < rest.size() && rest[glued] != ' ')
            ++glued;
        const std::string_view after = rest.substr(0, glued);
        const bool hasDigit = after.find_first_of("0123456789") != std::string_view::npos;
        if (!after.empty() && (IsLetter(after[0]) || after[0] == '.') &&
            (hasDigit || (after.size() == 1 && IsLetter(after[0])))) {
            Tell("glued-number",
                 "'" + number + CodePageToUtf8(after) + "' is read as the number " + number + " (" +
                     role + ") and the '" + CodePageToUtf8(after.substr(0, 1)) +
                     "' after it is passed over: write the number in digits alone, with a "
                     "blank after it");
        }
        for (char c : skipped) {
            if (!IsLetter(c)) continue;
            std::string words(skipped);
            while (!words.empty() && words.front() == ' ')
                words.erase(0, 1);
            while (!words.empty() && words.back() == ' ')
                words.pop_back();
            Tell("words-before-number", "the runner passes over '" + CodePageToUtf8(words) +
                                            "' and takes " + number + " as " + role +
                                            ": write the numbers first and the words after them");
            break;
        }
        if (!withSign && !skipped.empty() && skipped.back() == '-') {
            Tell("number-fit", "the minus sign of -" + number + " is passed over, as a " + name +
                                   " has no sign: the runner takes " + number + " as " + role +
                                   "; give a number from " + range);
        }
        int32_t fitting = 0;
        if (fits && type <= 4 && !ParseFitting(type, std::string(run), fitting)) {
            Tell("number-fit", number + " does not fit a " + name + " (" + range +
                                   "): the runner takes " + std::to_string(value) + " as " + role +
                                   "; give a number within the type");
        }
        TakeConversionError();
        return true;
    }
};

// After "<?>" of a typed row: the bounds, then the prompt.
void CheckAskedBounds(NumberWalk& walk, int type) {
    if (walk.Next(type, "the low bound", true)) walk.Next(type, "the high bound", true);
    std::string low = walk.script.Field(walk.n, 2), high = walk.script.Field(walk.n, 3);
    const int32_t lowest = ParseLongInt(low), highest = ParseLongInt(high);
    TakeConversionError();
    if (lowest > highest) {
        walk.Tell("bounds-order", "the low bound " + std::to_string(lowest) +
                                      " lies above the high bound " + std::to_string(highest) +
                                      ": every answer is refused; give the low bound first");
    }
}

void CheckLine(const CompiledScript& script, size_t n, Findings& findings) {
    const int command = script.Command(n);
    const CommandFormRow* row = command > 0 ? FindCommandForm(uint8_t(command)) : nullptr;
    if (!row) return;
    NumberWalk walk{script, n, findings, script.Rest(n)};
    const int type = RowValueType(*row, uint8_t(command));
    switch (row->form) {
        case CommandForm::Records:
            if (walk.Next(kWord, "the record size") && script.Field(n, 2) != kTempArgument &&
                script.Field(n, 2) != kTempBytesArgument)
                walk.Next(kWord, "the record count");
            return;
        case CommandForm::ValueField:
        case CommandForm::ListField:
            if (walk.Next(kLong, "the offset") && walk.Next(kLong, "the low bound", true))
                walk.Next(kLong, "the high bound", true);
            return;
        case CommandForm::Number:
            walk.Next(kLong, command == 205 ? "the name's offset" : "the number");
            return;
        case CommandForm::NameLength:
            if (walk.Next(kLong, "the name's offset")) walk.Next(kByte, "the name's length");
            return;
        case CommandForm::LengthText:
        case CommandForm::FixedText:
            walk.Next(kByte, "the length");
            return;
        case CommandForm::ItemValue:
            walk.Next(type, "the item's value");
            return;
        case CommandForm::Fill:
            if (walk.Next(kLong, "the count")) walk.Next(type, "the value");
            return;
        case CommandForm::CountTitle:
            walk.Next(kByte, "the item count", true, false);
            return;
        case CommandForm::RawText:
            break;
        default:
            return;
    }
    // Lines whose argument the handler scans when it runs: one that cannot
    // be a value fails every time.
    const std::string& argument = script.Field(n, 1);
    const bool text = type == static_cast<int>(ValueType::String);
    auto fails = [&](const std::string& what, std::string_view report) {
        const std::string shown = "'" + CodePageToUtf8(argument) + "'";
        const std::string then = command >= 40 && command <= 45
                                     ? "the try-find fails every time, writes \"" +
                                           std::string(report) +
                                           "\" to the status area and goes on with its next line"
                                     : "the run stops here with \"" + std::string(report) + "\"";
        walk.Tell("bad-argument",
                  (argument.empty() ? what + " is missing" : what + " " + shown + " is no number") +
                      ": " + then +
                      (text ? "; write the text after the command number"
                            : "; write it in decimal, or in hex after $"));
    };
    if (command >= 51 && command <= 53) {
        constexpr std::string_view kReports[] = {"can't seek absolute in the file",
                                                 "can't seek forward in the file",
                                                 "can't seek backward in the file"};
        if (argument != kTempArgument && !walk.Next(kLong, "the offset"))
            fails("the offset", kReports[command - 51]);
        return;
    }
    if (row->ask != AskKind::Typed) return;
    const bool compare = command >= 110;
    const std::string verb = compare ? "compare" : command >= 90 ? "write" : "find";
    if (argument == kAskMarker) {
        const size_t marker = walk.rest.find(kAskMarker);
        walk.rest.remove_prefix(marker + kAskMarker.size());
        if (type <= kLong) CheckAskedBounds(walk, type);
        return;
    }
    if (argument.empty()) return fails(text ? "the text" : "the value", "need value to " + verb);
    if (text) return;
    if (argument == kTempArgument) {
        if (!compare) return;
        walk.Tell("bad-argument",
                  "a compare takes no <TEMP>, as it compares the temporary value with its "
                  "argument: the run stops here with \"conversion error\"; give the number to "
                  "compare with");
        return;
    }
    if (!walk.Next(type, "the value")) fails("the value", "conversion error");
}

}  // namespace

void CheckNumbers(const CompiledScript& script, Findings& findings) {
    for (size_t n = 1; n <= script.Count(); ++n)
        CheckLine(script, n, findings);
}
