#include "commands/find_commands.h"

#include <array>

#include "commands/find_progress.h"
#include "commands/working_file.h"
#include "dos/dos_file.h"
#include "platform/heap.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/dialog_input.h"
#include "ui/input_dialog.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

constexpr uint32_t kBlockSize = 16384;
constexpr int kAskWidth = 500;
constexpr int kStringType = 6;

constexpr std::array<std::string_view, 8> kCodeTexts = {
    "",           "",           "need value to find", "conversion error",
    "not memory", "read error", "user break",         "value not found",
};

// Scans text with the scanner of type t (1 to 5), widened to 32 bits with
// the type's sign; false on a conversion error.
bool ScanNumber(int type, std::string text, int32_t& value) {
    TakeConversionError();  // a flag left by an earlier scan is not ours
    value = ParseTyped(type, text);
    return !TakeConversionError();
}

// "<?>" for a number: the low and high bound fields, then the prompt.
FindCode AskNumber(int type, std::string& args, int32_t& value) {
    int32_t low = 0, high = 0;
    if (!ScanNumber(type, TakeField(args), low)) return FindCode::ConversionError;
    if (!ScanNumber(type, TakeField(args), high)) return FindCode::ConversionError;
    std::string prompt = TakeField(args);
    if (prompt.empty()) prompt = "Give in " + TypeName(type) + " to find";
    prompt += " [" + NumberText(low) + ".." + NumberText(high) + "]";
    for (;;) {
        WaitInputIdle();
        std::string answer;
        AskTextBlank(answer, kAskWidth, prompt);
        if (answer.empty()) {
            if (AskYesNo("Nothing read! Are you sure exit?")) return FindCode::UserBreak;
            continue;
        }
        if (ScanNumber(type, answer, value) && value >= low && value <= high)
            return FindCode::Found;
        if (!AskYesNo("Conversion error or value is out range! Repeat?"))
            return FindCode::UserBreak;
    }
}

// "<?>" for a string: the prompt field only; the answer is cut to 30.
FindCode AskString(std::string& args, std::string& text) {
    std::string prompt = TakeField(args);
    prompt = prompt.empty() ? "Type string to find [Max. 30 chars]" : prompt + " [Max. 30 chars]";
    for (;;) {
        WaitInputIdle();
        AskTextBlank(text, kAskWidth, prompt);
        if (!text.empty()) break;
        if (AskYesNo("Nothing read! Are you sure exit?")) return FindCode::UserBreak;
    }
    if (text.size() > kStringValueLength) text.resize(kStringValueLength);
    return FindCode::Found;
}

FindCode TakeString(std::string& args, std::string& pattern) {
    std::string field = TakeField(args);
    if (field == kTempArgument) {
        pattern = scriptState.tempString;
    } else if (field == kAskMarker) {
        if (FindCode code = AskString(args, pattern); code != FindCode::Found) return code;
    } else {
        if (field.empty()) return FindCode::NoValue;
        pattern = field;
    }
    scriptState.tempString = pattern.substr(0, kStringValueLength);
    return FindCode::Found;
}

FindCode TakeNumber(int type, std::string& args, std::string& pattern) {
    const std::string field = TrimSpaces(TakeField(args));
    int32_t value = 0;
    if (field == kTempArgument) {
        value = TempNumber(type);
    } else if (field == kAskMarker) {
        if (FindCode code = AskNumber(type, args, value); code != FindCode::Found) return code;
    } else {
        if (field.empty()) return FindCode::NoValue;
        if (!ScanNumber(type, field, value)) return FindCode::ConversionError;
    }
    SetTempNumber(type, value);
    pattern = WriteNumberBytes(type, value).Text();
    return FindCode::Found;
}

// Takes a waiting key, the whole of it; true when it is Esc and the user
// confirms ending the search.
bool UserEndsSearch() {
    if (!KeyAvailable()) return false;
    const uint8_t key = GetKey();
    if (key == 0) {
        GetKey();  // the scan code of a key without a character
        return false;
    }
    if (key != kKeyEsc) return false;
    const bool ends = AskYesNo("Are you sure exit?");
    HidePointer();  // the bar is drawn on
    return ends;
}

void FoldCase(uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (bytes[i] >= 'a' && bytes[i] <= 'z') bytes[i] = static_cast<uint8_t>(bytes[i] - 32);
}

FindCode RunFind(int type, std::string& args) {
    if (!RequireOpenFile()) return FindCode::Closed;
    std::string pattern;
    const FindCode code = TakeFindValue(type, args, pattern);
    if (code != FindCode::Found) return code;
    return SearchWorkingFile(pattern, type == kStringType);
}

}  // namespace

std::string_view FindCodeText(FindCode code) {
    const size_t index = static_cast<size_t>(code);
    return index < kCodeTexts.size() ? kCodeTexts[index] : std::string_view();
}

FindCode TakeFindValue(int type, std::string& args, std::string& pattern) {
    if (type == kStringType) return TakeString(args, pattern);
    return TakeNumber(type, args, pattern);
}

FindCode SearchWorkingFile(std::string_view pattern, bool ignoreCase) {
    if (HeapLargestFree() < kBlockSize) return FindCode::NoMemory;
    HeapBlock buffer(kBlockSize);
    if (!buffer) return FindCode::NoMemory;
    SearchProgress progress;
    if (!OpenSearchProgress(progress)) return FindCode::NoMemory;

    DosFile& file = scriptState.workingFile;
    uint32_t size = 0, p = 0;
    if (!DosSize(file, size) || !DosPosition(file, p)) return FindCode::ReadError;
    progress.fileSize = size;

    const std::string wanted = ignoreCase ? UpperText(pattern) : std::string(pattern);
    const auto length = static_cast<uint32_t>(wanted.size());
    // Each block after the first begins with the last length - 1 bytes of
    // the one before, so that a match across the border is found whole.
    const uint32_t overlap = length > 0 ? length - 1 : 0;
    for (;;) {
        if (p >= size) return FindCode::NotFound;
        uint32_t got = 0;
        if (!DosRead(file, buffer.data(), kBlockSize, got)) return FindCode::ReadError;
        // Fewer bytes than the value has are left only at the end.
        if (got == 0 || got < length) return FindCode::NotFound;
        const uint32_t next = p + got - overlap;
        if (!DosSeek(file, next)) return FindCode::ReadError;

        if (ignoreCase) FoldCase(buffer.data(), got);
        const std::string_view block(reinterpret_cast<const char*>(buffer.data()), got);
        const size_t at = length > 0 ? block.find(wanted) : std::string_view::npos;
        if (at != std::string_view::npos) {
            const uint32_t match = p + static_cast<uint32_t>(at);
            ShowSearchProgress(progress, match + 1);
            if (!DosSeek(file, match)) return FindCode::ReadError;
            return FindCode::Found;
        }
        p = next;
        ShowSearchProgress(progress, p);
        if (UserEndsSearch()) return FindCode::UserBreak;
    }
}

int CmdFindValue(uint8_t command, std::string& args) {
    const FindCode code = RunFind(command - 29, args);
    if (code >= FindCode::NoValue) ReportScriptError(FindCodeText(code));
    return static_cast<int>(code);
}

int CmdTryFindValue(uint8_t command, std::string& args) {
    const FindCode code = RunFind(command - 39, args);
    if (code >= FindCode::NoValue) ShowStatusLine(FindCodeText(code));
    return static_cast<int>(code);
}
