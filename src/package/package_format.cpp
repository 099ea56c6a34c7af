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

    const uint8_t* in = input.data() + 4;
    const uint8_t* const end = in + length;
    uint8_t* const first = output.data() + 2;
    uint8_t* const last = first + count;
    uint8_t* out = first;

    // The flag bits not yet taken, from bit 31 down: left of them, all of
    // the word read last. A word is read as soon as the 16th bit of the one
    // before is taken, before the byte of the token whose bit that was.
    if (end - in < 2) return false;
    uint32_t flags = uint32_t(in[0] | in[1] << 8) << 16;
    int left = 16;
    in += 2;
    auto word = [&in]() {
        const uint32_t w = uint32_t(in[0] | in[1] << 8);
        in += 2;
        return w;
    };

    for (;;) {
        // Once 256 bytes of text are made, no match can reach before the
        // first. Then as many tokens as the stream and the text surely hold
        // are decoded without bounds tests: a token takes at most 3 bytes of
        // the stream and makes at most 9 of the text. Tokens are copied in
        // words that may run past their end (the next token writes over
        // that), so 16 bytes are kept back of each.
        ptrdiff_t sure = 0;
        if (out - first >= 256) sure = std::min((end - in - 16) / 3, (last - out - 16) / 9);
        while (sure > 0) {
            if (left > 1 && flags >> 31 == 0) {
                // A run of literals whose bits lie before the word's last,
                // copied at once: the last bit set stops the count there.
                const int run = std::countl_zero(flags | 1u << (32 - left));
                std::memcpy(out, in, 16);
                flags <<= run;
                left -= run;
                in += run;
                out += run;
                sure -= run;
                continue;
            }
            --sure;
            const uint32_t match = flags >> 31;
            const int bits = match ? 4 : 1;
            if (left <= bits) {
                // The token takes the word's last bit: the next word lies
                // before the token's byte.
                flags |= word() << (16 - left);
                left += 16;
            }
            const uint32_t size = match ? (flags >> 28 & 7) + 2 : 1;
            flags <<= bits;
            left -= bits;
            const uint32_t distance = 256 - *in++;
            // A literal is copied from the stream, a match from the text.
            const uint8_t* from = match ? out - distance : in - 1;
            if (match && distance < 8) {
                // A short distance repeats what the match has just written.
                for (int i = 0; i < 9; ++i)
                    out[i] = from[i];
            } else {
                std::memcpy(out, from, 8);
                out[8] = from[8];
            }
            out += size;
        }
        if (out >= last) return true;

        // One token with every bound tested.
        auto takeBit = [&](uint32_t& taken) {
            taken = flags >> 31;
            flags <<= 1;
            if (--left > 0) return true;
            if (end - in < 2) return false;
            flags = word() << 16;
            left = 16;
            return true;
        };
        uint32_t taken = 0;
        if (!takeBit(taken)) return false;
        if (taken == 0) {
            if (in >= end) return false;
            *out++ = *in++;
            continue;
        }
        uint32_t c = 0;
        for (int i = 0; i < 3; ++i) {
            if (!takeBit(taken)) return false;
            c = c << 1 | taken;
        }
        if (in >= end) return false;
        const uint32_t distance = 256 - *in++;
        if (distance > uint32_t(out - first)) return false;
        // The part of a match beyond the block's text is not the block's.
        for (uint32_t i = 0; i < c + 2 && out < last; ++i, ++out)
            *out = out[-ptrdiff_t(distance)];
    }
}

bool AppendPendingByte(std::string& pending, uint8_t byte) {
    if (pending.size() < kPendingLimit) pending.push_back(char(byte));
    return PendingLineDue(pending);
}

uint8_t BlockCheck(std::span<const uint8_t> bytes) {
    uint8_t check = 0;
    for (const uint8_t byte : bytes)
        check ^= byte;
    return check;
}
