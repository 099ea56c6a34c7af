#include "language/line_compiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "language/command_forms.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

constexpr size_t kLineLimit = 255;
constexpr char kSeparator = static_cast<char>(kFieldSeparator);
constexpr int kByte = static_cast<int>(ValueType::Byte);
constexpr int kWord = static_cast<int>(ValueType::Word);
constexpr int kLong = static_cast<int>(ValueType::LongInt);

// Every command number in decimal, then the separator.
constexpr std::array<std::array<char, 4>, 256> kCommandTexts = [] {
    // Unused bytes stay zero: 7 is stored as its digit, the separator and two zeros.
    std::array<std::array<char, 4>, 256> texts{};
    for (int n = 0; n < 256; ++n) {
        std::array<char, 4>& out = texts[size_t(n)];
        size_t at = 0;
        if (n >= 100) out[at++] = char('0' + n / 100);
        if (n >= 10) out[at++] = char('0' + n / 10 % 10);
        out[at++] = char('0' + n % 10);
        out[at] = kSeparator;
    }
    return texts;
}();

// The first "<?>" in text, or null. Most lines hold no "<" at all, so the
// search runs on memchr.
const char* FindAskMarker(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // The length is tested before memchr and again after it, so memcmp never reads past the end:
    // in "a<?" the "<" at index 1 leaves two characters, and the result is null.
    while (end - at >= ptrdiff_t(kAskMarker.size())) {
        at = static_cast<const char*>(std::memchr(at, kAskMarker[0], size_t(end - at)));
        if (!at || end - at < ptrdiff_t(kAskMarker.size())) return nullptr;
        if (std::memcmp(at, kAskMarker.data(), kAskMarker.size()) == 0) return at;
        // One step, not a marker's length, so that the marker in "<<?>" is still found at index 1.
        ++at;
    }
    return nullptr;
}

// Writes the compiled line field by field into a buffer of the line's
// length: what would go beyond 255 characters is dropped as it is written,
// as the line is cut there in the end.
struct Compiler {
    std::string_view source;
    CompileFault fault = CompileFault::None;
    // Room behind the limit for one number written whole; left unset, as
    // only the first size characters are ever read.
    CompileBuffer& text;
    size_t size = 0;

    void Put(std::string_view part) {
        // The subtraction is unsigned and relies on size never passing the limit; every writer
        // here keeps to that.
        const size_t n = std::min(part.size(), kLineLimit - size);
        std::copy_n(part.data(), n, text.data() + size);
        size += n;
    }

    void Field(std::string_view part) {
        Put(part);
        // A field that fills the line goes without its separator: at size 250, a part of ten
        // characters stores five and ends the line.
        if (size < kLineLimit) text[size++] = kSeparator;
    }

    // The command number, first on the line, with its separator: four
    // bytes copied from a table, of which the number's own are kept.
    void CommandField(uint8_t command) {
        // Writes at the buffer's start whatever size is, so it must come before any other field.
        std::copy_n(kCommandTexts[command].data(), 4, text.data());
        // One digit and the separator make 2; 90 gives 3 and 255 gives 4. The next field
        // overwrites the spare bytes.
        size = 2 + size_t(command >= 10) + size_t(command >= 100);
    }

    void NumberField(int32_t value) {
        if (size >= kLineLimit) return;
        // The longest value, -2147483648, has 11 characters. Begun at 254 it ends at 265, within
        // the 271 of the buffer, so it is written whole and cut back to 255 afterwards.
        const char* end = std::to_chars(text.data() + size, text.data() + text.size(), value).ptr;
        size = std::min(size_t(end - text.data()), kLineLimit);
        if (size < kLineLimit) text[size++] = kSeparator;
    }

    // Whatever was written, the line becomes the error form.
    void Error(CompileFault why) {
        fault = why;
        // Drops the fields written so far. The source is copied in after this, so it must not lie
        // in the same buffer.
        size = 0;
        Field(kErrorForm);
        Put(source);
    }

    void AskedLine(const CommandFormRow& row, int command, std::string_view after) {
        if (row.ask == AskKind::None) return Error(CompileFault::AskMarkerNotTaken);
        Field(kAskMarker);
        const int type = RowValueType(row, uint8_t(command));
        // The text type has no bounds to scan, so its line is laid out like a plain prompt.
        if (row.ask == AskKind::Prompt || type == static_cast<int>(ValueType::String))
            return Field(TrimmedSpaces(after));
        const std::string_view afterMarker = after;
        int32_t low = 0;
        // Without a low bound no high one is tried: both take the type's limits, and the prompt
        // restarts from the copy made before the scan, whatever the failed scan did to the view.
        if (!ScanTyped(type, after, low)) {
            Field(MinText(type));
            Field(MaxText(type));
            return Field(TrimmedSpaces(afterMarker));
        }
        NumberField(low);
        const std::string_view afterLow = after;
        int32_t high = 0;
        // Only the high bound is missing here. For a numeric type, "<?>5 Age" gives 5, the type's
        // highest value and the prompt "Age".
        if (!ScanTyped(type, after, high)) {
            Field(MaxText(type));
            return Field(TrimmedSpaces(afterLow));
        }
        NumberField(high);
        Field(TrimmedSpaces(after));
    }

    // Offset and bounds are all scanned as 32-bit numbers; the row's type serves only to pick the
    // default bounds.
    void FieldLine(const CommandFormRow& row, int command, std::string_view rest) {
        const int type = RowValueType(row, uint8_t(command));
        int32_t offset = 0, low = 0, high = 0;
        if (!ScanTyped(kLong, rest, offset)) return Error(CompileFault::BadNumber);
        // A missing bound takes the type's lowest or highest value, and the
        // title is what follows the last number that scanned.
        std::string_view tail = rest;
        // A high bound counts only behind a low one, so a single number is the low bound: "200 4 1
        // Age" becomes 200, 4, 1, the highest value of type 1 and "Age".
        const bool hasLow = ScanTyped(kLong, rest, low);
        if (hasLow) tail = rest;
        const bool hasHigh = hasLow && ScanTyped(kLong, rest, high);
        if (hasHigh) tail = rest;
        int number = command;
        std::string_view label;
        if (row.form == CommandForm::ListField) {
            tail = TrimmedSpaces(tail);
            label = TakeWord(tail);
            // Without a list label the line is the value-field line.
            if (label.empty()) number = command - 20;
        }
        std::string_view title = TrimmedSpaces(tail);
        if (title.empty()) title = "No Name Element";
        // Compile has already written the original command number; it is written anew because the
        // number may have changed.
        size = 0;
        NumberField(number);
        NumberField(offset);
        if (hasLow) {
            NumberField(low);
        } else {
            Field(MinText(type));
        }
        if (hasHigh) {
            NumberField(high);
        } else {
            Field(MaxText(type));
        }
        if (!label.empty()) Field(label);
        Field(title);
    }

    void Compile() {
        if (!source.empty() && source.front() == ';') {
            Field(kCommentForm);
            return Put(source);
        }
        std::string_view rest = source;
        const uint8_t command = ParseCommandNumber(rest);
        if (command == 0) return Error(CompileFault::NoCommandNumber);
        const CommandFormRow* row = FindCommandForm(command);
        if (!row) return Error(CompileFault::UnknownCommand);
        CommandField(command);
        if (row->form == CommandForm::PlainText) return Put(TrimmedSpaces(rest));
        // Its ask marker stands after the length.
        if (row->form == CommandForm::FixedText) return FixedTextLine(rest);
        if (const char* marker = FindAskMarker(rest)) {
            const char* after = marker + kAskMarker.size();
            return AskedLine(*row, command, {after, size_t(rest.data() + rest.size() - after)});
        }
        FieldsByForm(*row, command, rest);
    }

    // 96: the length, then the value as a 95 line has it.
    void FixedTextLine(std::string_view rest) {
        int32_t length = 0;
        if (!ScanTyped(kByte, rest, length)) return Error(CompileFault::BadNumber);
        NumberField(length);
        if (const char* marker = FindAskMarker(rest)) {
            const char* after = marker + kAskMarker.size();
            Field(kAskMarker);
            return Field(TrimmedSpaces({after, size_t(rest.data() + rest.size() - after)}));
        }
        Field(TrimmedSpaces(rest));
    }

    // 190 with "<TEMP>" or "<TEMP/SIZE>" where the count stands: the
    // count comes from the TempValue when the line runs. Elsewhere the
    // marker is no number and the line an error line.
    bool TempCount(std::string_view& rest, std::string_view& marker) {
        const std::string_view text = TrimmedSpaces(rest);
        for (const std::string_view form : {kTempArgument, kTempBytesArgument}) {
            if (text.substr(0, form.size()) != form) continue;
            if (text.size() > form.size() && text[form.size()] != ' ') continue;
            marker = form;
            rest = text.substr(form.size());
            return true;
        }
        return false;
    }

    // Behind the command number already written.
    void FieldsByForm(const CommandFormRow& row, int command, std::string_view rest) {
        int32_t value = 0;
        const int type = RowValueType(row, uint8_t(command));
        switch (row.form) {
            case CommandForm::PlainText:
                return Put(TrimmedSpaces(rest));
            case CommandForm::RawText:
                return Field(TrimmedSpaces(rest));
            case CommandForm::LengthText:
                if (!ScanTyped(kByte, rest, value)) return Error(CompileFault::BadNumber);
                NumberField(value);
                return Field(TrimmedSpaces(rest));
            case CommandForm::CountTitle: {
                // A count that does not scan is left empty: the title is then
                // the whole rest.
                const std::string_view whole = rest;
                if (!ScanTyped(kByte, rest, value)) {
                    Field("");
                    return Field(TrimmedSpaces(whole));
                }
                NumberField(value);
                return Field(TrimmedSpaces(rest));
            }
            case CommandForm::ItemValue:
                if (!ScanTyped(type, rest, value)) return Error(CompileFault::BadNumber);
                NumberField(value);
                return Field(TrimmedSpaces(rest));
            case CommandForm::TwoWords:
            case CommandForm::WordRest: {
                std::string_view text = TrimmedSpaces(rest);
                Field(TakeWord(text));
                if (row.form == CommandForm::WordRest) return Field(TrimmedSpaces(text));
                text = TrimmedSpaces(text);
                return Field(TakeWord(text));
            }
            case CommandForm::Number:
                if (!ScanTyped(kLong, rest, value)) return Error(CompileFault::BadNumber);
                return NumberField(value);
            case CommandForm::Label: {
                std::string_view text = TrimmedSpaces(rest);
                const std::string_view label = TakeWord(text);
                if (label.empty()) {
                    fault = CompileFault::NoLabel;
                    size = 0;
                    Field(kErrorForm);
                    return Put("Not defined label");
                }
                return Field(label);
            }
            case CommandForm::Records: {
                int32_t second = 0;
                if (!ScanTyped(kWord, rest, value)) return Error(CompileFault::BadNumber);
                std::string_view afterSize = rest, marker;
                const bool counted = ScanTyped(kWord, rest, second);
                if (!counted && !TempCount(afterSize, marker))
                    return Error(CompileFault::BadNumber);
                if (!counted) rest = afterSize;
                std::string_view title = TrimmedSpaces(rest);
                if (title.empty()) title = "Not Subject";
                NumberField(value);
                if (counted) {
                    NumberField(second);
                } else {
                    Field(marker);
                }
                return Field(title);
            }
            case CommandForm::ValueField:
            case CommandForm::ListField:
                return FieldLine(row, command, rest);
            case CommandForm::NameLength: {
                int32_t length = 0;
                if (!ScanTyped(kLong, rest, value) || !ScanTyped(kByte, rest, length))
                    return Error(CompileFault::BadNumber);
                NumberField(value);
                return NumberField(length);
            }
            case CommandForm::FixedText:
                return FixedTextLine(rest);
            case CommandForm::Fill: {
                int32_t count = 0;
                if (!ScanTyped(kLong, rest, count) || !ScanTyped(type, rest, value)) {
                    return Error(CompileFault::BadNumber);
                }
                NumberField(count);
                return NumberField(value);
            }
        }
        Error(CompileFault::UnknownCommand);
    }
};

}  // namespace

std::string_view CompileLineWithoutFlag(std::string_view source, CompileBuffer& buffer,
                                        CompileFault& fault) {
    // Holds the buffer to the slack NumberField needs to write a number past the limit.
    static_assert(std::tuple_size_v<CompileBuffer> >= kLineLimit + 16);
    Compiler compiler{source, CompileFault::None, buffer};
    compiler.Compile();
    fault = compiler.fault;
    // The view points into the caller's buffer and has no terminating null.
    return {buffer.data(), compiler.size};
}

std::string_view CompileLineInto(std::string_view source, CompileBuffer& buffer,
                                 CompileFault& fault) {
    // The scans here leave the conversion-error flag alone; it is left
    // clear, as after any compiled line.
    TakeConversionError();
    return CompileLineWithoutFlag(source, buffer, fault);
}

std::string CompileLine(std::string_view source, CompileFault& fault) {
    CompileBuffer buffer;
    // Copies the text out before the local buffer, which the view points into, is gone.
    return std::string(CompileLineInto(source, buffer, fault));
}

std::string CompileLine(std::string_view source) {
    CompileFault fault = CompileFault::None;
    return CompileLine(source, fault);
}
