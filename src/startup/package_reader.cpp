#include "startup/package_reader.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "commands/dos_file.h"
#include "platform/heap.h"
#include "script/line_compiler.h"
#include "startup/line_store.h"
#include "ui/pointer.h"

namespace {

// The marker, each byte k (from 1) raised by k. Read through volatile so that
// the compiler cannot fold the restored bytes into the image.
volatile uint8_t storedMarker[6] = {0xC8, 0x27, 0x97, 0x65, 0x5E, 0xF9};

static struct {
    uint32_t packageStart;
    uint8_t options = 1;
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

std::array<uint8_t, 6> PackageMarker() {
    std::array<uint8_t, 6> marker{};
    for (size_t k = 1; k <= marker.size(); ++k)
        marker[k - 1] = uint8_t(storedMarker[k - 1] - k);
    return marker;
}

std::string OwnExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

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
            for (uint32_t j = 0; j + marker.size() <= got; ++j) {
                if (std::memcmp(buffer.data() + j, marker.data(), marker.size()) == 0) {
                    packageReader.packageStart = start + j + 7;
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

bool DecodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output) {
    if (input.size() < 4 || output.size() < 2) return false;
    const uint32_t length = input[0] | uint32_t(input[1]) << 8;
    const uint32_t count = input[2] | uint32_t(input[3]) << 8;
    if (length > kMaxStreamLength || input.size() < length + 5) return false;
    if (count == 0 || count > kMaxBlockText || output.size() < count + 2) return false;
    output[0] = input[2];
    output[1] = input[3];

    const uint8_t* in = input.data();
    uint32_t at = 4;
    const uint32_t end = 4 + length;
    uint8_t* out = output.data() + 2;
    uint32_t made = 0;

    uint16_t flags = 0;
    int bitsLeft = 0;
    auto nextFlagWord = [&]() {
        if (end - at < 2) return false;
        flags = uint16_t(in[at] | in[at + 1] << 8);
        at += 2;
        bitsLeft = 16;
        return true;
    };
    // The word after the 16th bit is read at once, before the byte of the
    // token whose bit it was.
    auto takeBit = [&](int& bit) {
        bit = flags >> 15 & 1;
        flags = uint16_t(flags << 1);
        return --bitsLeft > 0 || nextFlagWord();
    };

    if (!nextFlagWord()) return false;
    while (made < count) {
        int bit = 0;
        if (!takeBit(bit)) return false;
        if (bit == 0) {
            if (at >= end) return false;
            out[made++] = in[at++];
            continue;
        }
        uint32_t c = 0;
        for (int i = 0; i < 3; ++i) {
            if (!takeBit(bit)) return false;
            c = c << 1 | uint32_t(bit);
        }
        if (at >= end) return false;
        const uint32_t distance = 256 - in[at++];
        if (distance > made) return false;
        // Byte by byte, so that a short distance repeats what it just wrote;
        // the part of a match beyond the block's text is not the block's.
        for (uint32_t i = 0; i < c + 2 && made < count; ++i, ++made)
            out[made] = out[made - distance];
    }
    return true;
}

bool AppendPendingByte(std::string& pending, uint8_t byte) {
    if (pending.size() < kPendingLimit) pending.push_back(char(byte));
    // A lone LF is not a line: it stays in front of the next one.
    return pending.size() > 1 && (pending.back() == '\n' || pending.size() == kPendingLimit);
}

std::string_view StripLineEnd(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

void AddScriptLine(std::string& pending) {
    // A full store (the line count is 16-bit) is treated like a full heap.
    if (HeapLargestFree() <= 10 || lineStore.lineCount == UINT16_MAX) return;
    if (!InsertAfterCurrent(CompileLine(StripLineEnd(pending)))) return;
    lineStore.lineCount += 1;
    pending.clear();
}

bool LoadPackage(const std::string& exePath) {
    Clear();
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
        uint8_t check = 0;
        for (uint32_t i = 0; i < length + 4; ++i)
            check ^= block[i];
        if (check != block[length + 4]) return fail();
        if (!DecodeBlock({block, length + 5}, {output.data(), output.size()})) return fail();
        const uint32_t count = output.data()[0] | uint32_t(output.data()[1]) << 8;
        for (uint32_t i = 0; i < count; ++i) {
            if (AppendPendingByte(pending, output.data()[2 + i])) AddScriptLine(pending);
        }
    }
    // The text after the last line end is always stored, even when empty.
    AddScriptLine(pending);
    input.Release();
    output.Release();
    file.Close();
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
