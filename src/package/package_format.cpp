#include "package/package_format.h"

#include <bit>
#include <cstring>

namespace {

// The marker, each byte k (from 1) raised by k. Read through volatile so that
// the compiler cannot fold the restored bytes into the image.
volatile uint8_t storedMarker[6] = {0xC8, 0x27, 0x97, 0x65, 0x5E, 0xF9};

// The text bytes a token makes, by its first four flag bits: a literal (0)
// makes one, a match (1) two more than the three bits behind it say.
constexpr uint8_t kTokenSize[16] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The zero bits in front of the first set one of a byte, 8 for a zero byte.
// Looked up rather than counted: the count is on the path from one token to
// the next, and a table is quicker there than the count instruction that a
// plain x86-64 build has.
constexpr std::array<uint8_t, 256> LeadingZerosTable() {
    std::array<uint8_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = uint8_t(std::countl_zero(uint8_t(b)));
    return table;
}
constexpr std::array<uint8_t, 256> kLeadingZeros = LeadingZerosTable();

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
        // first. Then, while the stream and the text surely hold a step,
        // steps are decoded without bounds tests and with no branch on the
        // kind of token, which the text makes hard to foretell. A step is a
        // run of literals whose bits lie before the word's last (at most
        // 8) and then one token. Copies are of 16 bytes, whatever a token
        // needs: the bytes past its end are written over by the next one.
        // So a step reads at most 26 bytes of the stream and writes at most
        // 24 of the text.
        if (out - first >= 256) {
            while (end - in >= 26 && last - out >= 24) {
                // The run: the zero bits before the first set one, the
                // word's last bit standing in as set, at most 8 of them.
                const int run = kLeadingZeros[(flags | 1u << (32 - left)) >> 24];
                std::memcpy(out, in, 16);
                flags <<= run;
                left -= run;
                in += run;
                out += run;

                // The token: a literal (1 bit) or a match (4 bits). When it
                // takes the word's last bit, the next word lies before its
                // byte.
                const uint32_t match = flags >> 31;
                const int bits = 1 + 3 * int(match);
                const uint32_t refill = left <= bits;
                flags |= uint32_t(in[0] | in[1] << 8) << (16 - left) & (0 - refill);
                in += 2 * refill;
                left += 16 * int(refill);
                const uint32_t size = kTokenSize[flags >> 28];
                flags <<= bits;
                left -= bits;
                const uint32_t distance = 256 - *in++;
                // A literal is copied from the stream, a match from the text,
                // both by one load and one store of 16 bytes.
                // The choice is made on the addresses' bits, as compilers
                // tend to turn a plain choice of pointers into a branch.
                const uintptr_t literalFrom = uintptr_t(in - 1);
                const uintptr_t matchFrom = uintptr_t(out - distance);
                const auto* from = reinterpret_cast<const uint8_t*>(
                    literalFrom ^ ((literalFrom ^ matchFrom) & (0 - uintptr_t(match))));
                if (distance < size) {
                    // A match shorter in distance than in length repeats
                    // what it has just written: byte by byte. (A literal
                    // has size 1, so it never comes here.)
                    for (uint32_t i = 0; i < size; ++i)
                        out[i] = from[i];
                } else {
                    uint8_t chunk[16];
                    std::memcpy(chunk, from, 16);
                    std::memcpy(out, chunk, 16);
                }
                out += size;
            }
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
