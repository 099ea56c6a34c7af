#include "commands/find_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "commands/find_progress.h"
#include "commands/value_argument.h"
#include "dos/dos_file.h"
#include "language/command_forms.h"
#include "platform/heap.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"
#include "workfile/working_file.h"

namespace {

constexpr uint32_t kBlockSize = 16384;
constexpr uint32_t kWindowSize = 16 * kBlockSize;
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

// Branchless, in runs of 64, so that the compiler turns it into vector code.
void FoldCase(uint8_t* bytes, uint32_t count) {
    auto fold = [](uint8_t b) { return uint8_t(b - (uint8_t(b - 'a') < 26 ? 32 : 0)); };
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        uint8_t* run = bytes + i;
        for (size_t k = 0; k < 64; ++k)
            run[k] = fold(run[k]);
    }
    for (; i < count; ++i)
        bytes[i] = fold(bytes[i]);
}

// How the search skips ahead: on the pattern's byte that is least frequent
// in the file's first window, and, when that byte is common too, on the
// pair of its two least frequent bytes.
struct Skip {
    size_t rare = 0;
    size_t second = 0;
    bool pair = false;
};

Skip ChooseSkip(std::string_view wanted, const uint8_t* sample, uint32_t size) {
    std::array<uint32_t, 256> counts = {};
    for (uint32_t i = 0; i < size; ++i)
        ++counts[sample[i]];
    auto count = [&](size_t k) { return counts[uint8_t(wanted[k])]; };
    Skip skip;
    for (size_t k = 1; k < wanted.size(); ++k)
        if (count(k) < count(skip.rare)) skip.rare = k;
    // A byte seen less than once in 1024 makes memchr's stops rare enough.
    if (wanted.size() < 2 || uint64_t{count(skip.rare)} * 1024 < size) return skip;
    skip.second = skip.rare == 0 ? 1 : 0;
    for (size_t k = 0; k < wanted.size(); ++k)
        if (k != skip.rare && count(k) < count(skip.second)) skip.second = k;
    skip.pair = true;
    return skip;
}

// The first offset from which the bytes equal wanted, wholly inside the
// size bytes; size when there is none.
uint32_t FindPattern(const uint8_t* bytes, uint32_t size, std::string_view wanted, Skip skip) {
    const auto length = static_cast<uint32_t>(wanted.size());
    if (length == 0 || size < length) return size;
    const uint32_t starts = size - length + 1;
    auto matches = [&](uint32_t i) { return std::memcmp(bytes + i, wanted.data(), length) == 0; };
    const auto key = static_cast<uint8_t>(wanted[skip.rare]);
    if (!skip.pair) {
        const uint8_t* from = bytes + skip.rare;
        const uint8_t* end = from + starts;
        while (from < end) {
            const auto* hit = static_cast<const uint8_t*>(
                std::memchr(from, key, static_cast<size_t>(end - from)));
            if (!hit) break;
            const auto i = static_cast<uint32_t>(hit - bytes - skip.rare);
            if (matches(i)) return i;
            from = hit + 1;
        }
        return size;
    }
    // Both bytes tested for 64 starts at a time, in a loop the compiler
    // turns into vector code; the few starts that pass are compared whole.
    const auto other = static_cast<uint8_t>(wanted[skip.second]);
    const uint8_t* a = bytes + skip.rare;
    const uint8_t* b = bytes + skip.second;
    uint32_t i = 0;
    for (; i + 64 <= starts; i += 64) {
        std::array<uint8_t, 64> hits;
        const uint8_t* runA = a + i;
        const uint8_t* runB = b + i;
        uint8_t any = 0;
        for (size_t k = 0; k < 64; ++k) {
            hits[k] = uint8_t(runA[k] == key) & uint8_t(runB[k] == other);
            any |= hits[k];
        }
        if (!any) continue;
        for (uint32_t k = 0; k < 64; ++k)
            if (hits[k] && matches(i + k)) return i + k;
    }
    for (; i < starts; ++i)
        if (a[i] == key && b[i] == other && matches(i)) return i;
    return size;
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

    const std::string wanted = ignoreCase ? UpperText(pattern) : std::string(pattern);
    const auto length = static_cast<uint32_t>(wanted.size());
    // Each block after the first begins with the last length - 1 bytes of
    // the one before, so that a match across the border is found whole.
    const uint32_t overlap = length > 0 ? length - 1 : 0;

    // The file is read through a window of many blocks; the blocks are then
    // taken from it one by one, with the bar and the Esc test after each as
    // if each were read on its own. The block buffer above is what the
    // search holds of the program's memory.
    // Page-aligned, which the kernel copies into fastest.
    alignas(4096) static std::array<uint8_t, kWindowSize> window;
    Skip skip;
    bool skipChosen = false;
    for (;;) {
        if (p >= size) return FindCode::NotFound;
        uint32_t got = 0;
        if (!DosSeek(file, p) || !DosRead(file, window.data(), kWindowSize, got))
            return FindCode::ReadError;
        const bool atEnd = got < kWindowSize;
        if (ignoreCase) FoldCase(window.data(), got);
        if (!skipChosen) skip = ChooseSkip(wanted, window.data(), got);
        skipChosen = true;
        const uint32_t at = FindPattern(window.data(), got, wanted, skip);
        const uint32_t match = at < got ? p + at : UINT32_MAX;

        const uint32_t windowEnd = p + got;
        for (;;) {
            if (p >= size) return FindCode::NotFound;
            const uint32_t count = std::min(kBlockSize, windowEnd - p);
            if (count < kBlockSize && !atEnd) break;  // the block goes on past the window
            // Fewer bytes than the value has are left only at the end.
            if (count == 0 || count < length) return FindCode::NotFound;
            const uint32_t next = p + count - overlap;
            if (match < next) {
                ShowSearchProgress(progress, match + 1);
                if (!DosSeek(file, match)) return FindCode::ReadError;
                return FindCode::Found;
            }
            p = next;
            ShowSearchProgress(progress, p);
            if (UserEndsSearch())
                return DosSeek(file, p) ? FindCode::UserBreak : FindCode::ReadError;
        }
    }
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
