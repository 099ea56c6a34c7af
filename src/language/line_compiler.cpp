#include "language/line_compiler.h"

#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

constexpr size_t kLineLimit = 255;
constexpr char kSeparator = static_cast<char>(kFieldSeparator);
constexpr std::string_view kAskMarker = "<?>";

bool In(int c, int low, int high) {
    return c >= low && c <= high;
}

// The text is kept as it stands, with no separator behind it.
bool TakesPlainText(int c) {
    return c == 13 || c == 50 || c == 54 || In(c, 70, 74) || In(c, 170, 172) || c == 178 ||
           c == 255;
}

// The text stays for the handler to scan when the line runs.
bool TakesRawText(int c) {
    return In(c, 10, 12) || In(c, 30, 35) || In(c, 40, 45) || In(c, 51, 53) || In(c, 90, 95) ||
           In(c, 110, 116);
}

bool AsksPromptOnly(int c) {
    return c == 10 || c == 12 || c == 35 || c == 45 || c == 95 || c == 115;
}

// Asked values with bounds: 30-34, 40-44, 90-94, 110-114, and 116 whose
// point value is a 32-bit number.
bool AsksWithBounds(int c) {
    return In(c, 30, 34) || In(c, 40, 44) || In(c, 90, 94) || In(c, 110, 114) || c == 116;
}

bool IsLabelCommand(int c) {
    return c == 46 || c == 120 || c == 173 || c == 174 || c == 177;
}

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
        return Cut("Error" + std::string(1, kSeparator) + std::string(source));
    }

    // Scans one number and tells whether it scanned, clearing the flag.
    template <typename Scan>
    bool Scanned(Scan scan, std::string& text, int32_t& value) {
        value = scan(text);
        return !TakeConversionError();
    }

    std::string AskedLine(int command, std::string after, std::string result) {
        if (AsksPromptOnly(command)) return result + Field(TrimSpaces(after));
        if (!AsksWithBounds(command)) return Error(CompileFault::AskMarkerNotTaken);
        const int type = command % 10 + 1;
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

    std::string FieldLine(int command, std::string rest) {
        const int type = command % 10 + 1;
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
        if (command >= 220) {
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
            return Cut("Comment" + std::string(1, kSeparator) + std::string(source));
        }
        std::string rest(source);
        const int command = ParseCommandNumber(rest);
        if (command == 0) return Error(CompileFault::NoCommandNumber);
        std::string result = NumberField(command);
        if (TakesPlainText(command)) return result + TrimSpaces(rest);

        if (const size_t marker = rest.find(kAskMarker); marker != std::string::npos) {
            if (!TakesRawText(command)) {
                return Error(IsKnown(command) ? CompileFault::AskMarkerNotTaken
                                              : CompileFault::UnknownCommand);
            }
            return AskedLine(command, rest.substr(marker + kAskMarker.size()),
                             result + Field(kAskMarker));
        }
        return FieldsByTable(command, rest, result);
    }

    static bool IsKnown(int c) {
        return TakesPlainText(c) || TakesRawText(c) || c == 75 || In(c, 130, 134) ||
               In(c, 150, 155) || c == 254 || c == 175 || c == 176 || c == 205 || c == 253 ||
               IsLabelCommand(c) || c == 190 || In(c, 200, 204) || In(c, 220, 224) ||
               In(c, 240, 244);
    }

    std::string FieldsByTable(int command, std::string rest, std::string result) {
        int32_t value = 0;
        if (TakesRawText(command)) return result + Field(TrimSpaces(rest));
        if (command == 75) {
            if (!Scanned(ParseByte, rest, value)) return Error(CompileFault::BadNumber);
            return result + NumberField(value) + Field(TrimSpaces(rest));
        }
        if (In(command, 130, 134)) {
            // A count that does not scan is left empty: the title is then the
            // whole rest.
            const std::string whole = rest;
            if (!Scanned(ParseByte, rest, value))
                return result + Field("") + Field(TrimSpaces(whole));
            return result + NumberField(value) + Field(TrimSpaces(rest));
        }
        if (In(command, 150, 154)) {
            const int type = command - 149;
            auto scan = [type](std::string& text) { return ParseTyped(type, text); };
            if (!Scanned(scan, rest, value)) return Error(CompileFault::BadNumber);
            return result + NumberField(value) + Field(TrimSpaces(rest));
        }
        if (command == 155 || command == 254) {
            std::string text = TrimSpaces(rest);
            const std::string first = TakeWord(text);
            if (command == 254) return result + Field(first) + Field(TrimSpaces(text));
            text = TrimSpaces(text);
            return result + Field(first) + Field(TakeWord(text));
        }
        if (command == 175 || command == 176 || command == 205 || command == 253) {
            if (!Scanned(ParseLongInt, rest, value)) return Error(CompileFault::BadNumber);
            return result + NumberField(value);
        }
        if (IsLabelCommand(command)) {
            std::string text = TrimSpaces(rest);
            const std::string label = TakeWord(text);
            if (label.empty()) {
                fault = CompileFault::NoLabel;
                return "Error" + std::string(1, kSeparator) + "Not defined label";
            }
            return Cut(result + Field(label));
        }
        if (command == 190) {
            int32_t second = 0;
            if (!Scanned(ParseWord, rest, value) || !Scanned(ParseWord, rest, second)) {
                return Error(CompileFault::BadNumber);
            }
            std::string title = TrimSpaces(rest);
            if (title.empty()) title = "Not Subject";
            return result + NumberField(value) + NumberField(second) + Field(title);
        }
        if (In(command, 200, 204) || In(command, 220, 224)) return FieldLine(command, rest);
        if (In(command, 240, 244)) {
            const int type = command - 239;
            auto scan = [type](std::string& text) { return ParseTyped(type, text); };
            int32_t count = 0;
            if (!Scanned(ParseLongInt, rest, count) || !Scanned(scan, rest, value)) {
                return Error(CompileFault::BadNumber);
            }
            return result + NumberField(count) + NumberField(value);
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
