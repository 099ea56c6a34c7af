#include "package/package_format.h"

namespace {

// The marker, each byte k (from 1) raised by k. Read through volatile so that
// the compiler cannot fold the restored bytes into the image.
volatile uint8_t storedMarker[6] = {0xC8, 0x27, 0x97, 0x65, 0x5E, 0xF9};

}  // namespace

std::array<uint8_t, 6> PackageMarker() {
    std::array<uint8_t, 6> marker{};
    for (size_t k = 1; k <= marker.size(); ++k)
        marker[k - 1] = uint8_t(storedMarker[k - 1] - k);
    return marker;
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
