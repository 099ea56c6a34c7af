#include "package/package_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

    // The next flag bit is bit 15; bitsLeft of the word's bits are unused.
    uint16_t flags = 0;
    int bitsLeft = 0;
    auto nextFlagWord = [&]() {
        if (end - at < 2) return false;
        flags = uint16_t(in[at] | in[at + 1] << 8);
        at += 2;
        bitsLeft = 16;
        return true;
    };
    if (!nextFlagWord()) return false;

    // While 16 bytes are left of the stream and of the text, tokens are
    // decoded without bounds tests, and literals and matches are copied in
    // words that may run past their end (the next token writes over that).
    auto bit = [&]() {
        const int taken = flags >> 15;
        flags = uint16_t(flags << 1);
        // The word after the 16th bit is read at once, before the byte of
        // the token whose bit it was.
        if (--bitsLeft == 0) {
            flags = uint16_t(in[at] | in[at + 1] << 8);
            at += 2;
            bitsLeft = 16;
        }
        return taken;
    };
    while (end - at >= 16 && count - made >= 16) {
        // A run of literals whose flags lie before the word's last bit: the
        // bit below that last one stops the count.
        const int run = std::countl_zero((uint32_t(flags) | 1u << (16 - bitsLeft)) << 16);
        if (run > 0) {
            std::memcpy(out + made, in + at, 16);
            flags = uint16_t(flags << run);
            bitsLeft -= run;
            at += uint32_t(run);
            made += uint32_t(run);
            continue;
        }
        uint32_t c = 0;
        if (bitsLeft > 4 && flags >> 15) {
            // A match whose four flag bits all lie before the word's last.
            c = flags >> 12 & 7;
            flags = uint16_t(flags << 4);
            bitsLeft -= 4;
        } else {
            if (bit() == 0) {
                out[made++] = in[at++];
                continue;
            }
            c = uint32_t(bit()) << 2;
            c |= uint32_t(bit()) << 1;
            c |= uint32_t(bit());
        }
        const uint32_t distance = 256 - in[at++];
        if (distance > made) return false;
        const uint32_t size = c + 2;
        uint8_t* to = out + made;
        const uint8_t* from = to - distance;
        if (distance >= 8) {
            // Eight at a time never reads what the same copy writes.
            std::memcpy(to, from, 8);
            to[8] = from[8];
        } else {
            // A short distance repeats what the match has just written.
            for (uint32_t i = 0; i < size; ++i)
                to[i] = from[i];
        }
        made += size;
    }

    // The rest with every bound tested.
    auto takeBit = [&](int& taken) {
        taken = flags >> 15 & 1;
        flags = uint16_t(flags << 1);
        return --bitsLeft > 0 || nextFlagWord();
    };
    while (made < count) {
        int taken = 0;
        if (!takeBit(taken)) return false;
        if (taken == 0) {
            if (at >= end) return false;
            out[made++] = in[at++];
            continue;
        }
        uint32_t c = 0;
        for (int i = 0; i < 3; ++i) {
            if (!takeBit(taken)) return false;
            c = c << 1 | uint32_t(taken);
        }
        if (at >= end) return false;
        const uint32_t distance = 256 - in[at++];
        if (distance > made) return false;
        // The part of a match beyond the block's text is not the block's.
        for (uint32_t i = 0; i < c + 2 && made < count; ++i, ++made)
            out[made] = out[made - distance];
    }
    return true;
}

bool AppendPendingByte(std::string& pending, uint8_t byte) {
    if (pending.size() < kPendingLimit) pending.push_back(char(byte));
    return PendingLineDue(pending);
}

bool PendingLineDue(std::string_view pending) {
    // A lone LF is not a line: it stays in front of the next one.
    return pending.size() > 1 && (pending.back() == '\n' || pending.size() == kPendingLimit);
}

std::string_view StripLineEnd(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

uint8_t BlockCheck(std::span<const uint8_t> bytes) {
    uint8_t check = 0;
    for (const uint8_t byte : bytes)
        check ^= byte;
    return check;
}
