#include "startup/package_reader.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_file.h"
#include "language/line_compiler.h"
#include "package/package_format.h"
#include "platform/heap.h"
#include "script/line_store.h"
#include "script/script_version.h"
#include "ui/pointer.h"

namespace {

static struct {
    uint32_t packageStart;
    uint8_t options = 1;
    uint32_t lastVersionLine;  // of the lines loaded so far, 0 for none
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

bool FindPackage(const std::string& exePath) {
    const std::array<uint8_t, 6> marker = PackageMarker();
    if (HeapTotalFree() < kSearchChunkSize) return false;
    HeapBlock buffer(kSearchChunkSize);
    if (!buffer) return false;
    OwnFile file(exePath);
    if (!file.IsOpen()) return false;
    for (;;) {
        uint32_t start = 0;
        if (!DosPosition(file.file, start)) return false;
        const uint32_t got = file.Read(buffer.data(), kSearchChunkSize);
        if (got > kSearchOverlap) {
            // The next chunk begins with this one's last five bytes, so a
            // marker that straddles the border is found there.
            if (!DosSeek(file.file, start + got - kSearchOverlap)) return false;
            const uint8_t* chunk = buffer.data();
            const uint8_t* last = chunk + (got - marker.size());
            for (const uint8_t* at = chunk; at <= last; ++at) {
                at = static_cast<const uint8_t*>(std::memchr(at, marker[0], size_t(last - at) + 1));
                if (!at) break;
                if (std::memcmp(at, marker.data(), marker.size()) == 0) {
                    packageReader.packageStart = start + uint32_t(at - chunk) + 7;
                    return true;
                }
            }
        }
        if (got != kSearchChunkSize) return false;
    }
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

// Compiles one line text (its line end stripped) and appends it to the
// store; false when the store cannot take it.
bool StoreScriptLine(std::string_view text) {
    // A full store (the line count is 16-bit) is treated like a full heap.
    if (HeapLargestFree() <= 10 || lineStore.lineCount == UINT16_MAX) return false;
    CompileBuffer compiled;  // left unset: only what the compiler writes is read
    CompileFault fault = CompileFault::None;
    const std::string_view line = CompileLineInto(StripLineEnd(text), compiled, fault);
    if (!InsertAfterCurrent(line)) return false;
    lineStore.lineCount += 1;
    if (IsVersionLine(line)) packageReader.lastVersionLine = lineStore.lineCount;
    return true;
}

}  // namespace

void AddScriptLine(std::string& pending) {
    if (StoreScriptLine(pending)) pending.clear();
}

bool LoadPackage(const std::string& exePath) {
    Clear();
    packageReader.lastVersionLine = 0;
    HidePointer();
    OwnFile file(exePath);
    if (!file.IsOpen() || !DosSeek(file.file, packageReader.packageStart)) return false;
    if (HeapLargestFree() <= kBlockBufferSize) return false;
    HeapBlock input(kBlockBufferSize);
    if (!input || HeapLargestFree() <= kDecodeBufferSize) return false;
    HeapBlock output(kDecodeBufferSize);
    if (!output) return false;

    auto fail = [&]() {
        Clear();
        return false;
    };
    std::string pending;
    pending.reserve(kPendingLimit);
    while (!DosEof(file.file)) {
        uint8_t* block = input.data();
        if (file.Read(block, 2) < 2) return fail();
        const uint32_t length = block[0] | uint32_t(block[1]) << 8;
        if (length > kMaxStreamLength) return fail();
        if (file.Read(block + 2, length + 3) < length + 3) return fail();
        if (BlockCheck({block, length + 4}) != block[length + 4]) return fail();
        if (!DecodeBlock({block, length + 5}, {output.data(), output.size()})) return fail();
        const uint32_t count = output.data()[0] | uint32_t(output.data()[1]) << 8;
        const auto* text = reinterpret_cast<const char*>(output.data() + 2);
        for (uint32_t i = 0; i < count;) {
            if (pending.empty()) {
                // A line that lies whole in the block is stored from there;
                // what is not yet due, or not taken by the store, stays
                // pending as the appending below would leave it.
                const size_t most = std::min<size_t>(kPendingLimit, count - i);
                const void* end = std::memchr(text + i, '\n', most);
                const size_t run =
                    end ? size_t(static_cast<const char*>(end) - (text + i)) + 1 : most;
                const std::string_view line(text + i, run);
                if (!PendingLineDue(line) || !StoreScriptLine(line)) pending.assign(line);
                i += uint32_t(run);
                continue;
            }
            // The bytes up to the next LF, or as many as the pending text
            // takes: as byte by byte, only the last of them can make the
            // line due.
            const size_t room = kPendingLimit - pending.size();
            if (room == 0) {
                if (AppendPendingByte(pending, uint8_t(text[i++]))) AddScriptLine(pending);
                continue;
            }
            const size_t most = std::min<size_t>(room, count - i);
            const void* end = std::memchr(text + i, '\n', most);
            const size_t run = end ? size_t(static_cast<const char*>(end) - (text + i)) + 1 : most;
            pending.append(text + i, run);
            i += uint32_t(run);
            if (PendingLineDue(pending)) AddScriptLine(pending);
        }
    }
    // The text after the last line end is always stored, even when empty.
    AddScriptLine(pending);
    input.Release();
    output.Release();
    file.Close();
    NoteLastVersionLine(packageReader.lastVersionLine);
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
