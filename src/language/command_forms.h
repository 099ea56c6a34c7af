// The command forms: which fields each command number's line is compiled
// into and whether it takes the ask marker "<?>". The line compiler builds
// lines by this table, and the command table names a handler for exactly
// the numbers it holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class CommandForm : uint8_t {
    PlainText,   // the trimmed rest with no separator behind it
    RawText,     // the trimmed rest as one field; the handler scans it
    LengthText,  // a byte length, then the text
    CountTitle,  // a byte count (left empty when it does not scan), then the title
    ItemValue,   // a value of the row's type, then the text
    TwoWords,    // two words
    WordRest,    // a word, then the remainder
    Number,      // one 32-bit number; the remainder is dropped
    Label,       // one word; the remainder is dropped
    Records,     // two 16-bit numbers, then the title
    ValueField,  // offset, low, high, title
    ListField,   // offset, low, high, list label, title
    Fill,        // a 32-bit count, then a value of the row's type
    FixedText,   // a byte length, then a text, "<TEMP>" or "<?>" and the prompt
    NameLength,  // a 32-bit offset, then a byte length
};

enum class AskKind : uint8_t {
    None,    // "<?>" makes the line an error
    Prompt,  // "<?>", then the prompt
    Typed,   // "<?>", bounds of the row's type, prompt; the text type has the prompt only
};

struct CommandFormRow {
    uint8_t first, last;
    CommandForm form;
    AskKind ask;
};

// Rows in rising order of number; a number in no row has no command.
inline constexpr std::array kCommandForms = {
    CommandFormRow{10, 10, CommandForm::RawText, AskKind::Prompt},
    CommandFormRow{11, 11, CommandForm::RawText, AskKind::None},
    CommandFormRow{12, 12, CommandForm::RawText, AskKind::Prompt},
    CommandFormRow{13, 13, CommandForm::PlainText, AskKind::None},
    CommandFormRow{30, 35, CommandForm::RawText, AskKind::Typed},
    CommandFormRow{40, 45, CommandForm::RawText, AskKind::Typed},
    CommandFormRow{46, 46, CommandForm::Label, AskKind::None},
    CommandFormRow{50, 50, CommandForm::PlainText, AskKind::None},
    CommandFormRow{51, 53, CommandForm::RawText, AskKind::None},
    CommandFormRow{54, 54, CommandForm::PlainText, AskKind::None},
    CommandFormRow{70, 74, CommandForm::PlainText, AskKind::None},
    CommandFormRow{75, 75, CommandForm::LengthText, AskKind::None},
    CommandFormRow{90, 95, CommandForm::RawText, AskKind::Typed},
    CommandFormRow{96, 96, CommandForm::FixedText, AskKind::Prompt},
    CommandFormRow{110, 116, CommandForm::RawText, AskKind::Typed},
    CommandFormRow{120, 120, CommandForm::Label, AskKind::None},
    CommandFormRow{130, 134, CommandForm::CountTitle, AskKind::None},
    CommandFormRow{150, 154, CommandForm::ItemValue, AskKind::None},
    CommandFormRow{155, 155, CommandForm::TwoWords, AskKind::None},
    CommandFormRow{170, 172, CommandForm::PlainText, AskKind::None},
    CommandFormRow{173, 174, CommandForm::Label, AskKind::None},
    CommandFormRow{175, 176, CommandForm::Number, AskKind::None},
    CommandFormRow{177, 177, CommandForm::Label, AskKind::None},
    CommandFormRow{178, 178, CommandForm::PlainText, AskKind::None},
    CommandFormRow{190, 190, CommandForm::Records, AskKind::None},
    CommandFormRow{200, 204, CommandForm::ValueField, AskKind::None},
    CommandFormRow{205, 205, CommandForm::Number, AskKind::None},
    CommandFormRow{206, 206, CommandForm::NameLength, AskKind::None},
    CommandFormRow{220, 224, CommandForm::ListField, AskKind::None},
    CommandFormRow{240, 244, CommandForm::Fill, AskKind::None},
    CommandFormRow{253, 253, CommandForm::Number, AskKind::None},
    CommandFormRow{254, 254, CommandForm::WordRest, AskKind::None},
    CommandFormRow{255, 255, CommandForm::PlainText, AskKind::None},
};

// The row of every command number, copied into a table built at compile
// time, as every loaded line looks up its own; a number without a command
// has a row with first 0.
inline constexpr std::array<CommandFormRow, 256> kRowOfNumber = [] {
    std::array<CommandFormRow, 256> rows = {};
    for (size_t i = kCommandForms.size(); i-- > 0;)
        for (int n = kCommandForms[i].first; n <= kCommandForms[i].last; ++n)
            rows[size_t(n)] = kCommandForms[i];
    return rows;
}();

// In place of the record count of a 190 line, the TempValue's word part
// as a count of bytes, divided by the record size ("<TEMP>" there is the
// word part as a count of records).
inline constexpr std::string_view kTempBytesArgument = "<TEMP/SIZE>";

// The row that holds the number, or null.
constexpr const CommandFormRow* FindCommandForm(uint8_t command) {
    return kRowOfNumber[command].first != 0 ? &kRowOfNumber[command] : nullptr;
}

// The value type code a typed row's command works on: its place in the row
// counted from 1 (90 writes type 1, 95 type 6, 116 the point type 7).
constexpr int RowValueType(const CommandFormRow& row, uint8_t command) {
    return command - row.first + 1;
}
// The same for a command number of a typed row, as its handler asks.
int CommandValueType(uint8_t command);
