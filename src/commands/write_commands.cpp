#include "commands/write_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "commands/ask_number.h"
#include "commands/seek_and_read.h"
#include "dos/dos_file.h"
#include "dos/probe_writable.h"
#include "language/command_forms.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/dialog_input.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/backup_copy.h"
#include "workfile/working_change.h"
#include "workfile/working_file.h"

namespace {

// Scans a copy: the caller's text stays as it was.
int32_t ScanNumber(int type, std::string text) {
    return ParseTyped(type, text);
}

constexpr int kAskWidth = 500;
constexpr size_t kTextLimit = 255;
// A file may grow to this size and no further: its positions are 32-bit.
constexpr uint64_t kLargestFile = 0xFFFFFFFF;

constexpr std::array<std::string_view, 7> kCodeTexts = {
    "", "", "need value to write", "conversion error", "read error", "write error", "user break",
};

void Cut(std::string& text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
}

// Puts the number now at the position into the TempValue field of the
// type, leaving the position where it was; at the end of the file all
// five number fields become 0 instead. A failed read has been reported.
WriteCode ReadValueInFile(int type) {
    if (DosEof(scriptState.workingFile)) {
        SetTempSlots({});
        return WriteCode::Done;
    }
    return PeekTempNumber(type) ? WriteCode::Done : WriteCode::ReadError;
}

// "<?>" for a number: the bound fields, then the prompt field. The dialog
// starts from the value in the file and asks until an answer lies in the
// bounds or the user gives up.
WriteCode AskNumber(int type, std::string& args, int32_t& value) {
    NumberBounds bounds;
    if (!TakeBounds(type, args, bounds)) return WriteCode::ConversionError;
    std::string prompt = BoundsPrompt(args, type, "write", bounds);
    Cut(prompt, kTextLimit);

    if (WriteCode code = ReadValueInFile(type); code != WriteCode::Done) return code;
    const std::string start = NumberText(TempNumber(type));
    return AskNumberWithin(type, bounds, prompt, kAskWidth, &start, value) ? WriteCode::Done
                                                                           : WriteCode::UserBreak;
}

// "<?>" for a string: the prompt field; the answer is cut to 30 characters.
WriteCode AskString(std::string& args, std::string& text) {
    std::string prompt = TakeField(args);
    prompt = prompt.empty() ? "Type string to write [Max. 30 chars]" : prompt + " [Max. 30 chars]";
    Cut(prompt, kTextLimit);
    for (;;) {
        WaitInputIdle();
        std::string answer;
        AskTextBlank(answer, kAskWidth, prompt);
        if (!answer.empty()) {
            Cut(answer, kStringValueLength);
            text = answer;
            return WriteCode::Done;
        }
        if (AskYesNo("Nothing read! Are you sure exit?")) return WriteCode::UserBreak;
    }
}

// The bytes to write for field 1 and, after "<?>", the fields behind it.
WriteCode TakeValue(int type, std::string& args, std::string& bytes) {
    const std::string field = TakeField(args);
    const std::string trimmed = TrimSpaces(field);
    if (type == 6) {
        if (trimmed == kTempArgument) {
            bytes = scriptState.tempString;
        } else if (trimmed == kAskMarker) {
            return AskString(args, bytes);
        } else {
            if (field.empty()) return WriteCode::NeedValue;
            // A string value holds 30 characters wherever it comes from.
            bytes = field.substr(0, kStringValueLength);
        }
        return WriteCode::Done;
    }
    int32_t value = 0;
    if (trimmed == kTempArgument) {
        value = TempNumber(type);
    } else if (trimmed == kAskMarker) {
        if (WriteCode code = AskNumber(type, args, value); code != WriteCode::Done) return code;
    } else {
        if (trimmed.empty()) return WriteCode::NeedValue;
        TakeConversionError();
        value = ScanNumber(type, trimmed);
        if (TakeConversionError()) return WriteCode::ConversionError;
    }
    bytes = WriteNumberBytes(type, value).Text();
    return WriteCode::Done;
}

}  // namespace

std::string_view WriteCodeText(WriteCode code) {
    const auto index = static_cast<size_t>(code);
    return index < kCodeTexts.size() ? kCodeTexts[index] : std::string_view();
}

int ReportWriteCode(WriteCode code) {
    if (std::string_view text = WriteCodeText(code); !text.empty()) ReportScriptError(text);
    return static_cast<int>(code);
}

WriteCode PrepareWrite() {
    if (!RequireOpenFile()) return WriteCode::NotOpen;
    return BackUpBeforeChange(true) ? WriteCode::Done : WriteCode::ReadError;
}

bool WriteWorkingBytes(const void* bytes, uint32_t count) {
    WorkingChange change;
    if (!BeginWorkingChange(change)) return false;
    if (uint64_t{change.startPosition} + count > kLargestFile) return false;
    if (!KeepOldBytes(change, change.startPosition, count)) return false;
    if (!DosWrite(scriptState.workingFile, bytes, count)) {
        UndoWorkingChange(change);
        return false;
    }
    return EndWorkingChange(change);
}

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

int CmdWriteValue(uint8_t command, std::string& args) {
    const int type = CommandValueType(command);
    return ReportWriteCode(WriteValue(type, args));
}
