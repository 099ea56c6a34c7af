#include "lists/list_file.h"

#include <cstdint>
#include <string>

#include "dos/dos_text_file.h"
#include "lists/selection_list.h"
#include "platform/platform.h"
#include "script/script_state.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

constexpr uint8_t kLabelCommand = 173;
constexpr uint8_t kFirstHeader = 130;
constexpr uint8_t kLastHeader = 134;

// A line of a list file taken apart: the command number, the first word
// after it and the rest.
struct ListLine {
    uint8_t command = 0;
    std::string word;
    std::string rest;
};

struct ListReader {
    DosTextFile text;
    std::string name;     // as written in the command, for the messages
    uint32_t lineNumber;  // the line last read or being read, from 1
    std::string line;     // the text of that line, kept to spare its memory
};

enum class LineRead : uint8_t { Line, End, Failed };

// Reads on to the next line that is neither blank nor a comment. Blank
// means empty: a line of blanks reads as command number 0.
// labelsOnly takes the words of label lines alone, for the label search.
LineRead NextListLine(ListReader& reader, ListLine& out, bool labelsOnly = false) {
    std::string& line = reader.line;
    for (;;) {
        // A long list file is read without a look at the input; a stop
        // signal ends the run here, as nothing is half written.
        TakeUpStopSignal();
        reader.lineNumber += 1;
        if (DosTextEof(reader.text)) return reader.text.failed ? LineRead::Failed : LineRead::End;
        if (!DosTextReadLine(reader.text, line)) return LineRead::Failed;
        if (line.empty() || line[0] == ';') continue;
        out.command = ParseCommandNumber(line);
        if (labelsOnly && out.command != kLabelCommand) return LineRead::Line;
        std::string rest = TrimSpaces(line);
        out.word = TakeWord(rest);
        out.rest = TrimSpaces(rest);
        return LineRead::Line;
    }
}

std::string InLine(const ListReader& reader) {
    return reader.name + " in line: " + std::to_string(reader.lineNumber);
}

int ReadFailure(const ListReader& reader) {
    ShowError("Can't read data from the file: " + InLine(reader));
    return 0;
}

// The typed scanners stop at the first character outside a number and leave
// the rest; a value in a list file must be the whole word, so "$1G" is no
// word value of 1.
bool WholeWordIsNumber(int type, std::string word) {
    switch (ValueType(type)) {
        case ValueType::Byte:
            ParseByte(word);
            break;
        case ValueType::Word:
            ParseWord(word);
            break;
        case ValueType::ShortInt:
            ParseShortInt(word);
            break;
        case ValueType::Integer:
            ParseInteger(word);
            break;
        default:
            ParseLongInt(word);
            break;
    }
    const bool converted = !TakeConversionError();
    return converted && word.empty();
}

// The label search, the header and the items; the caller closes the file.
int ReadList(ListReader& reader, const std::string& label) {
    ListLine line;
    for (;;) {
        const LineRead got = NextListLine(reader, line, true);
        if (got == LineRead::Failed) return ReadFailure(reader);
        if (got == LineRead::End) {
            ShowError("Label: " + label + " not found in the file: " + reader.name);
            return 0;
        }
        if (line.command == kLabelCommand && UpperText(line.word) == label) break;
    }

    LineRead got = NextListLine(reader, line);
    if (got == LineRead::Failed) return ReadFailure(reader);
    if (got == LineRead::End) {
        ResetList(0, "");
        return 0;
    }
    if (line.command < kFirstHeader || line.command > kLastHeader) {
        ShowError("Can't create data in the file: " + InLine(reader));
        return 0;
    }
    // The header's first word is its item count, which is not used.
    const int type = line.command - (kFirstHeader - 1);
    ResetList(type, line.rest.empty() ? kDefaultListTitle : std::string_view(line.rest));

    const SelectionList* list = CurrentSelectionList();
    while (list->count < kListItemLimit) {
        got = NextListLine(reader, line);
        if (got == LineRead::Failed) return ReadFailure(reader);
        if (got == LineRead::End || line.command != 149 + type) break;
        if (!WholeWordIsNumber(type, line.word) || !AddListItem(line.word, line.rest)) {
            ShowError("Conversion error in the file: " + InLine(reader));
            return 0;
        }
    }
    return type;
}

// A name with a root, a host path or a drive is used as written; any other
// is taken from the directory the script started in.
std::string ListFilePath(const std::string& name) {
    const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (rooted || drive) return name;
    return scriptState.startDirectory + name;
}

}  // namespace

int LoadListFile(std::string_view fields) {
    ShowPointer();
    SetPointerShape(PointerWait);
    // Without a script run there is no list to fill.
    if (!CurrentSelectionList()) return 0;

    std::string rest(fields);
    ListReader reader = {};
    reader.name = TakeField(rest);
    const std::string label = UpperText(TakeField(rest));

    if (!DosTextOpen(ListFilePath(reader.name), reader.text)) {
        ShowError("Can't open the data file: " + reader.name);
        return 0;
    }
    const int type = ReadList(reader, label);
    // Closed whatever the outcome; only a list read whole reports a failed
    // close, so that one failure gives one message.
    const bool closed = DosTextClose(reader.text);
    if (type != 0 && !closed) {
        ShowError("Can't close the data file: " + reader.name);
        return 0;
    }
    return type;
}
