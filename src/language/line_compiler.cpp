#include "language/line_compiler.h"

#include <utility>

#include "language/command_forms.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

constexpr size_t kLineLimit = 255;
constexpr char kSeparator = static_cast<char>(kFieldSeparator);

std::string Field(std::string_view text) {
    std::string field(text);
    field.push_back(kSeparator);
    return field;
}

std::string NumberField(int32_t value) {
    return Field(NumberText(value));
}

std::string Cut(std::string text) {
    if (text.size() > kLineLimit) text.resize(kLineLimit);
    return text;
}

struct Compiler {
    std::string_view source;
    CompileFault& fault;

    std::string Error(CompileFault why) {
        fault = why;
        return Cut(std::string(kErrorForm) + kSeparator + std::string(source));
    }

    // Scans one number and tells whether it scanned, clearing the flag.
    template <typename Scan>
    bool Scanned(Scan scan, std::string& text, int32_t& value) {
        value = scan(text);
        return !TakeConversionError();
    }

    std::string AskedLine(const CommandFormRow& row, int command, std::string after,
                          std::string result) {
        if (row.ask == AskKind::None) return Error(CompileFault::AskMarkerNotTaken);
        const int type = RowValueType(row, uint8_t(command));
        if (row.ask == AskKind::Prompt || type == static_cast<int>(ValueType::String))
            return result + Field(TrimSpaces(after));
        auto scan = [type](std::string& text) { return ParseTyped(type, text); };
        const std::string afterMarker = after;
        int32_t low = 0;
        if (!Scanned(scan, after, low)) {
            return result + Field(MinText(type)) + Field(MaxText(type)) +
                   Field(TrimSpaces(afterMarker));
        }
        result += NumberField(low);
        const std::string afterLow = after;
        int32_t high = 0;
        if (!Scanned(scan, after, high)) {
            return result + Field(MaxText(type)) + Field(TrimSpaces(afterLow));
        }
        return result + NumberField(high) + Field(TrimSpaces(after));
    }

    std::string FieldLine(const CommandFormRow& row, int command, std::string rest) {
        const int type = RowValueType(row, uint8_t(command));
        auto scanLong = [](std::string& text) { return ParseLongInt(text); };
        std::string fields;
        int32_t offset = 0;
        if (!Scanned(scanLong, rest, offset)) return Error(CompileFault::BadNumber);
        fields += NumberField(offset);
        // A missing bound takes the type's lowest or highest value, and the
        // title is what follows the last number that scanned.
        std::string tail = rest;
        int32_t low = 0;
        if (!Scanned(scanLong, rest, low)) {
            fields += Field(MinText(type)) + Field(MaxText(type));
        } else {
            fields += NumberField(low);
            tail = rest;
            int32_t high = 0;
            if (!Scanned(scanLong, rest, high)) {
                fields += Field(MaxText(type));
            } else {
                fields += NumberField(high);
                tail = rest;
            }
        }
        int number = command;
        if (row.form == CommandForm::ListField) {
            tail = TrimSpaces(tail);
            const std::string label = TakeWord(tail);
            // Without a list label the line is the value-field line.
            if (label.empty()) {
                number = command - 20;
            } else {
                fields += Field(label);
            }
        }
        std::string title = TrimSpaces(tail);
        if (title.empty()) title = "No Name Element";
        return NumberField(number) + fields + Field(title);
    }

    std::string Compile() {
        if (!source.empty() && source.front() == ';') {
            return Cut(std::string(kCommentForm) + kSeparator + std::string(source));
        }
        std::string rest(source);
        const uint8_t command = ParseCommandNumber(rest);
        if (command == 0) return Error(CompileFault::NoCommandNumber);
        const CommandFormRow* row = FindCommandForm(command);
        if (!row) return Error(CompileFault::UnknownCommand);
        std::string result = NumberField(command);
        if (row->form == CommandForm::PlainText) return result + TrimSpaces(rest);

        if (const size_t marker = rest.find(kAskMarker); marker != std::string::npos) {
            return AskedLine(*row, command, rest.substr(marker + kAskMarker.size()),
                             result + Field(kAskMarker));
        }
        return FieldsByForm(*row, command, std::move(rest), std::move(result));
    }

    std::string FieldsByForm(const CommandFormRow& row, int command, std::string rest,
                             std::string result) {
        int32_t value = 0;
        const int type = RowValueType(row, uint8_t(command));
        auto scanTyped = [type](std::string& text) { return ParseTyped(type, text); };
        switch (row.form) {
            case CommandForm::PlainText:
                return result + TrimSpaces(rest);
            case CommandForm::RawText:
                return result + Field(TrimSpaces(rest));
            case CommandForm::LengthText:
                if (!Scanned(ParseByte, rest, value)) return Error(CompileFault::BadNumber);
                return result + NumberField(value) + Field(TrimSpaces(rest));
            case CommandForm::CountTitle: {
                // A count that does not scan is left empty: the title is then
                // the whole rest.
                const std::string whole = rest;
                if (!Scanned(ParseByte, rest, value))
                    return result + Field("") + Field(TrimSpaces(whole));
                return result + NumberField(value) + Field(TrimSpaces(rest));
            }
            case CommandForm::ItemValue:
                if (!Scanned(scanTyped, rest, value)) return Error(CompileFault::BadNumber);
                return result + NumberField(value) + Field(TrimSpaces(rest));
            case CommandForm::TwoWords:
            case CommandForm::WordRest: {
                std::string text = TrimSpaces(rest);
                const std::string first = TakeWord(text);
                if (row.form == CommandForm::WordRest)
                    return result + Field(first) + Field(TrimSpaces(text));
                text = TrimSpaces(text);
                return result + Field(first) + Field(TakeWord(text));
            }
            case CommandForm::Number:
                if (!Scanned(ParseLongInt, rest, value)) return Error(CompileFault::BadNumber);
                return result + NumberField(value);
            case CommandForm::Label: {
                std::string text = TrimSpaces(rest);
                const std::string label = TakeWord(text);
                if (label.empty()) {
                    fault = CompileFault::NoLabel;
                    return std::string(kErrorForm) + kSeparator + "Not defined label";
                }
                return Cut(result + Field(label));
            }
            case CommandForm::Records: {
                int32_t second = 0;
                if (!Scanned(ParseWord, rest, value) || !Scanned(ParseWord, rest, second)) {
                    return Error(CompileFault::BadNumber);
                }
                std::string title = TrimSpaces(rest);
                if (title.empty()) title = "Not Subject";
                return result + NumberField(value) + NumberField(second) + Field(title);
            }
            case CommandForm::ValueField:
            case CommandForm::ListField:
                return FieldLine(row, command, std::move(rest));
            case CommandForm::Fill: {
                int32_t count = 0;
                if (!Scanned(ParseLongInt, rest, count) || !Scanned(scanTyped, rest, value)) {
                    return Error(CompileFault::BadNumber);
                }
                return result + NumberField(count) + NumberField(value);
            }
        }
        return Error(CompileFault::UnknownCommand);
    }
};

}  // namespace

std::string CompileLine(std::string_view source, CompileFault& fault) {
    fault = CompileFault::None;
    // A flag left set elsewhere must not fail this line's first scan.
    TakeConversionError();
    Compiler compiler{source, fault};
    return Cut(compiler.Compile());
}

std::string CompileLine(std::string_view source) {
    CompileFault fault = CompileFault::None;
    return CompileLine(source, fault);
}
