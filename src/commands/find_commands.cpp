#include "commands/find_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "commands/find_progress.h"
#include "commands/value_argument.h"
#include "dos/dos_file.h"
#include "dos/dos_file_search.h"
#include "language/command_forms.h"
#include "platform/heap.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/byte_search.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/working_file.h"

namespace {

constexpr uint32_t kBlockSize = 16384;
constexpr int kStringType = 6;

constexpr std::array<std::string_view, 8> kCodeTexts = {
    "",           "",           "need value to find", "conversion error",
    "not memory", "read error", "user break",         "value not found",
};

// The value argument: a literal, "<TEMP>" or a question that starts blank.
constexpr ArgumentRules kFindArgument = {"find", true, true, std::string::npos, nullptr};
// The find's code for each of the argument's, in their order; a question
// that starts blank never fails to start.
constexpr std::array<FindCode, kArgumentCodeCount> kArgumentCodes = {
    FindCode::Found,     FindCode::NoValue,   FindCode::ConversionError,
    FindCode::UserBreak, FindCode::ReadError,
};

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

// How a search ends: its code and where the position goes (kStay: where
// it is).
constexpr uint32_t kStay = UINT32_MAX;
struct Outcome {
    FindCode code;
    uint32_t seekTo;
};

// Takes the blocks from p on out of the stripes, with the bar and the Esc
// test after each block, until the match, the end or a break.
Outcome TakeBlocks(DosFileSearch& search, SearchProgress& progress, uint32_t p, uint32_t size,
                   uint32_t length) {
    // Each block after the first begins with the last length - 1 bytes of
    // the one before, so that a match across the border is found whole.
    const uint32_t overlap = length > 0 ? length - 1 : 0;
    uint32_t dataEnd = p;  // the bytes from p up to here are looked through
    bool atEnd = false;    // and the file ends there
    bool read = false;
    uint32_t match = kDosNoMatch;
    // A search that reads leaves the position where the reads ended.
    auto notFound = [&]() { return Outcome{FindCode::NotFound, read ? dataEnd : kStay}; };
    for (;;) {
        if (p >= size) return notFound();
        if (!atEnd && match == kDosNoMatch) {
            DosSearchStripe stripe;
            if (!DosNextStripe(search, stripe)) {
                atEnd = true;
            } else {
                if (stripe.failed) return {FindCode::ReadError, kStay};
                read = true;
                dataEnd = stripe.end;
                atEnd = stripe.shortRead || stripe.end >= size;
                match = stripe.match;
            }
        }
        for (;;) {
            if (p >= size) return notFound();
            const uint32_t count = std::min(kBlockSize, dataEnd - std::min(dataEnd, p));
            // The block goes on past the bytes looked through.
            if (count < kBlockSize && !atEnd && match == kDosNoMatch) break;
            // Fewer bytes than the value has are left only at the end.
            if (count == 0 || count < length) return notFound();
            const uint32_t next = p + count - overlap;
            if (match < next) {
                ShowSearchProgress(progress, match + 1);
                return {FindCode::Found, match};
            }
            p = next;
            ShowSearchProgress(progress, p);
            if (UserEndsSearch()) return {FindCode::UserBreak, p};
        }
    }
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
    ArgumentValue value;
    const ArgumentCode code = TakeValueArgument(type, args, kFindArgument, value);
    if (code != ArgumentCode::Given) return kArgumentCodes[size_t(code)];
    if (type == kStringType) {
        pattern = std::move(value.text);
        scriptState.tempString = pattern.substr(0, kStringValueLength);
    } else {
        SetTempNumber(type, value.number);
        pattern = WriteNumberBytes(type, value.number).Text();
    }
    return FindCode::Found;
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

    const BytePattern wanted = MakeBytePattern(pattern, ignoreCase);
    const auto length = static_cast<uint32_t>(wanted.bytes.size());

    // The file is looked through in stripes of many blocks, read ahead;
    // the blocks are then taken from them one by one, with the bar and the
    // Esc test after each as if each were read on its own. The block
    // buffer above is what the search holds of the program's memory.
    DosFileSearch search;
    DosStartSearch(file, wanted, p, size, search);
    const Outcome outcome = TakeBlocks(search, progress, p, size, length);

    // The reads ahead end before the position is set: on Windows they
    // move it.
    DosEndSearch(search);
    if (outcome.seekTo != kStay && !DosSeek(file, outcome.seekTo)) return FindCode::ReadError;
    return outcome.code;
}

int CmdFindValue(uint8_t command, std::string& args) {
    const FindCode code = RunFind(CommandValueType(command), args);
    if (code >= FindCode::NoValue) ReportScriptError(FindCodeText(code));
    return static_cast<int>(code);
}

int CmdTryFindValue(uint8_t command, std::string& args) {
    const FindCode code = RunFind(CommandValueType(command), args);
    if (code >= FindCode::NoValue) ShowStatusLine(FindCodeText(code));
    return static_cast<int>(code);
}
