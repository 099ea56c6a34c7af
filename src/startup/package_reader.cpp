#include "startup/package_reader.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_file.h"
#include "language/line_compiler.h"
#include "package/package_format.h"
#include "platform/heap.h"
#include "script/labels.h"
#include "script/line_store.h"
#include "script/script_version.h"
#include "startup/image_end.h"
#include "startup/package_blocks.h"
#include "ui/pointer.h"
#include "values/number_scan.h"

namespace {

static struct {
    uint32_t packageStart;
    uint8_t options = 1;
    uint32_t lastVersionLine;          // of the lines loaded so far, 0 for none
    std::vector<uint16_t> labelLines;  // of the lines loaded so far
} packageReader = {};

// The executable file, open read-only, closed when it goes out of scope.
struct OwnFile {
    explicit OwnFile(const std::string& path) { DosOpen(path, DosAccess::ReadOnly, file); }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    ~OwnFile() { Close(); }
    bool IsOpen() const { return DosIsOpen(file); }
    bool Close() { return !DosIsOpen(file) || DosClose(file); }
    // Reads up to count bytes; the number read (0 on failure).
    uint32_t Read(uint8_t* buffer, uint32_t count) {
        uint32_t done = 0;
        return DosRead(file, buffer, count, done) ? done : 0;
    }
    DosFile file;
};

// A charge on the heap budget, refunded when it goes out of scope.
struct BudgetCharge {
    explicit BudgetCharge(uint32_t bytes) : size(HeapCharge(bytes) ? bytes : 0) {}
    BudgetCharge(const BudgetCharge&) = delete;
    BudgetCharge& operator=(const BudgetCharge&) = delete;
    ~BudgetCharge() { Release(); }
    explicit operator bool() const { return size != 0; }
    void Release() {
        if (size) HeapRefund(size);
        size = 0;
    }
    uint32_t size;
};

}  // namespace

uint32_t PackageStart() {
    return packageReader.packageStart;
}
uint8_t PackageOptionsValue() {
    return packageReader.options;
}
void ResetPackageReader() {
    packageReader.packageStart = 0;
    packageReader.options = 1;
}

namespace {

// Searches the file from offset from on, chunk after chunk, for the first
// marker; records where its package starts.
bool SearchFrom(OwnFile& file, uint32_t from, uint8_t* buffer,
                const std::array<uint8_t, 6>& marker) {
    if (!DosSeek(file.file, from)) return false;
    for (;;) {
        uint32_t start = 0;
        if (!DosPosition(file.file, start)) return false;
        const uint32_t got = file.Read(buffer, kSearchChunkSize);
        if (got > kSearchOverlap) {
            // The next chunk begins with this one's last five bytes, so a
            // marker that straddles the border is found there.
            if (!DosSeek(file.file, start + got - kSearchOverlap)) return false;
            const uint8_t* last = buffer + (got - marker.size());
            for (const uint8_t* at = buffer; at <= last; ++at) {
                at = static_cast<const uint8_t*>(std::memchr(at, marker[0], size_t(last - at) + 1));
                if (!at) break;
                if (std::memcmp(at, marker.data(), marker.size()) == 0) {
                    packageReader.packageStart = start + uint32_t(at - buffer) + 7;
                    return true;
                }
            }
        }
        if (got != kSearchChunkSize) return false;
    }
}

}  // namespace

bool FindPackage(const std::string& exePath) {
    const std::array<uint8_t, 6> marker = PackageMarker();
    if (HeapTotalFree() < kSearchChunkSize) return false;
    HeapBlock buffer(kSearchChunkSize);
    if (!buffer) return false;
    OwnFile file(exePath);
    if (!file.IsOpen()) return false;
    // The image holds the marker only in its stored form, so the first
    // marker lies behind the image: the search starts where the program's
    // headers say the image ends, and from the first byte only when nothing
    // is found there (a file that is no program, or headers that mislead).
    uint32_t size = 0, imageEnd = 0;
    if (DosSize(file.file, size) && ExecutableImageEnd(file.file, size, imageEnd) &&
        imageEnd != 0 && SearchFrom(file, imageEnd, buffer.data(), marker)) {
        return true;
    }
    return SearchFrom(file, 0, buffer.data(), marker);
}

bool ReadPackageOptions(const std::string& exePath) {
    if (packageReader.packageStart == 0) return false;
    OwnFile file(exePath);
    if (!file.IsOpen()) return false;
    uint8_t value = 0;
    if (!DosSeek(file.file, packageReader.packageStart - 1) || file.Read(&value, 1) != 1) {
        return false;
    }
    if (!file.Close()) return false;
    packageReader.options = value;
    return true;
}

namespace {

// Whether the store can take another line: a full store (the line count is
// 16-bit) is treated like a full heap.
bool StoreHasRoom() {
    return HeapLargestFree() > 10 && lineStore.lineCount != UINT16_MAX;
}

// Appends one compiled line to the store; false when the store cannot take it.
bool StoreCompiledLine(std::string_view line) {
    if (!StoreHasRoom() || !InsertAfterCurrent(line)) return false;
    lineStore.lineCount += 1;
    if (IsVersionLine(line)) packageReader.lastVersionLine = lineStore.lineCount;
    if (IsLabelLine(line)) packageReader.labelLines.push_back(lineStore.lineCount);
    return true;
}

// Compiles one line text (its line end stripped) and appends it to the
// store; false when the store cannot take it.
bool StoreScriptLine(std::string_view text) {
    if (!StoreHasRoom()) return false;
    CompileBuffer compiled;  // left unset: only what the compiler writes is read
    CompileFault fault = CompileFault::None;
    return StoreCompiledLine(CompileLineInto(StripLineEnd(text), compiled, fault));
}

// Stores the lines of one decoded block, the text of a line that runs on
// into the next block staying pending. A line that starts with nothing
// pending is taken as the block was cut and compiled ahead.
void StoreBlockLines(const PreparedBlock& block, std::string& pending) {
    const std::string_view text = block.Text();
    const size_t count = text.size();
    // The first of the block's cuts not yet passed, where it starts and
    // where its compiled text is.
    size_t cut = 0, cutStart = 0, compiledAt = 0;
    for (size_t i = 0; i < count;) {
        if (pending.empty()) {
            for (; cut < block.lines.size() && cutStart < i; ++cut) {
                cutStart += block.lines[cut].length;
                compiledAt += block.lines[cut].compiledLength;
            }
            if (cut < block.lines.size() && cutStart == i) {
                // A line that lies whole in the block is stored from there;
                // what is not yet due, or not taken by the store, stays
                // pending as the appending below would leave it.
                const PreparedLine& prepared = block.lines[cut++];
                const std::string_view line = text.substr(i, prepared.length);
                const std::string_view compiled =
                    std::string_view(block.compiled).substr(compiledAt, prepared.compiledLength);
                if (!prepared.due || !StoreCompiledLine(compiled)) pending.assign(line);
                cutStart += prepared.length;
                compiledAt += prepared.compiledLength;
                i += prepared.length;
                continue;
            }
            // Off the block's cuts, after a pending text cut at 255.
            const size_t run = RunToLineEnd(text.data() + i, std::min(kPendingLimit, count - i));
            const std::string_view line = text.substr(i, run);
            if (!PendingLineDue(line) || !StoreScriptLine(line)) pending.assign(line);
            i += run;
            continue;
        }
        // The bytes up to the next LF, or as many as the pending text
        // takes: as byte by byte, only the last of them can make the line
        // due.
        const size_t room = kPendingLimit - pending.size();
        if (room == 0) {
            if (AppendPendingByte(pending, uint8_t(text[i++]))) AddScriptLine(pending);
            continue;
        }
        const size_t run = RunToLineEnd(text.data() + i, std::min(room, count - i));
        pending.append(text.data() + i, run);
        i += run;
        if (PendingLineDue(pending)) AddScriptLine(pending);
    }
}

}  // namespace

void AddScriptLine(std::string& pending) {
    if (StoreScriptLine(pending)) pending.clear();
}

bool LoadPackage(const std::string& exePath) {
    Clear();
    packageReader.lastVersionLine = 0;
    packageReader.labelLines.clear();
    HidePointer();
    OwnFile file(exePath);
    if (!file.IsOpen() || !DosSeek(file.file, packageReader.packageStart)) return false;
    // The reader's two buffers are charged to the script heap as they
    // always were, so that the store runs out of room at the same line; the
    // blocks are read and decoded in places of their own, a few at a time,
    // so the charges hold no memory.
    if (HeapLargestFree() <= kBlockBufferSize) return false;
    BudgetCharge input(kBlockBufferSize);
    if (!input || HeapLargestFree() <= kDecodeBufferSize) return false;
    BudgetCharge output(kDecodeBufferSize);
    if (!output) return false;

    auto fail = [&]() {
        Clear();
        return false;
    };
    // The blocks are read a place count ahead of the one whose lines are
    // stored, each into the place the block before it there has left.
    uint32_t size = 0;
    if (!DosSize(file.file, size)) size = 0;
    PackageBlocks blocks;
    StartPreparing(blocks,
                   size > packageReader.packageStart ? size - packageReader.packageStart : 0);
    uint32_t read = 0;
    bool end = false;
    // Reads the next block, or notes the end of the file; false for a block
    // that is cut short, too long or fails its check.
    auto readNext = [&]() {
        if (DosEof(file.file)) {
            BlocksEnd(blocks, read);
            end = true;
            return true;
        }
        uint8_t* block = BlockInput(blocks, read);
        if (file.Read(block, 2) < 2) return false;
        const uint32_t length = block[0] | uint32_t(block[1]) << 8;
        if (length > kMaxStreamLength) return false;
        if (file.Read(block + 2, length + 3) < length + 3) return false;
        if (BlockCheck({block, length + 4}) != block[length + 4]) return false;
        BlockRead(blocks, read++, length + 5);
        return true;
    };
    while (!end && read < blocks.placeCount)
        if (!readNext()) return fail();
    // The lines are compiled apart from the conversion-error flag, which
    // compiling leaves clear.
    TakeConversionError();
    std::string pending;
    pending.reserve(kPendingLimit);
    for (uint32_t k = 0; k < read; ++k) {
        const PreparedBlock* block = TakePreparedBlock(blocks, k);
        if (!block) return fail();
        StoreBlockLines(*block, pending);
        if (!end && !readNext()) return fail();
    }
    file.Close();
    // The text after the last line end is always stored, even when empty.
    AddScriptLine(pending);
    input.Release();
    output.Release();
    NoteLastVersionLine(packageReader.lastVersionLine);
    NoteLabelLines(std::move(packageReader.labelLines));
    packageReader.labelLines.clear();
    return lineStore.lineCount != 0;
}

std::string_view PackageFailureText(PackageFailure failure) {
    static constexpr std::string_view kTexts[] = {
        "Can't find data in file!",
        "Read configuration error! Continue?",
        "Can't read data from file!",
    };
    return kTexts[static_cast<size_t>(failure)];
}
