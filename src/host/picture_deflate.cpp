#include "host/picture_deflate.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kShortestCopy = 3;
constexpr size_t kLongestCopy = 258;

// Bits go out from the lowest, as deflate packs them.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint64_t pending = 0;
    int count = 0;

    void Put(uint32_t value, int bits) {
        pending |= uint64_t(value) << count;
        count += bits;
        while (count >= 8) {
            out.push_back(uint8_t(pending));
            pending >>= 8;
            count -= 8;
        }
    }
    // A Huffman code, which deflate sends from its highest bit.
    void PutCode(uint32_t code, int bits) {
        uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i)
            reversed |= ((code >> i) & 1) << (bits - 1 - i);
        Put(reversed, bits);
    }
    void Flush() {
        if (count > 0) out.push_back(uint8_t(pending));
        pending = 0;
        count = 0;
    }
};

// The fixed code of a literal or length symbol.
void PutSymbol(BitWriter& bits, uint32_t symbol) {
    if (symbol < 144)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + symbol - 280, 8);
}

// A copy's length (3 to 258) or distance (1 to 32768): the symbol whose
// base it is at or past, and the extra bits above that base.
struct Base {
    uint16_t base;
    uint8_t extra;
};
constexpr std::array<Base, 29> kLengths = {{
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};
constexpr std::array<Base, 30> kDistances = {{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
    {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
    {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
    {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

template <size_t N>
size_t SymbolOf(const std::array<Base, N>& bases, size_t value) {
    size_t k = N - 1;
    while (bases[k].base > value)
        --k;
    return k;
}

void PutCopy(BitWriter& bits, size_t length, size_t distance) {
    const size_t l = SymbolOf(kLengths, length);
    PutSymbol(bits, uint32_t(257 + l));
    bits.Put(uint32_t(length - kLengths[l].base), kLengths[l].extra);
    const size_t d = SymbolOf(kDistances, distance);
    bits.PutCode(uint32_t(d), 5);
    bits.Put(uint32_t(distance - kDistances[d].base), kDistances[d].extra);
}

// How many bytes from at on repeat the bytes distance before them.
size_t RunLength(std::span<const uint8_t> data, size_t at, size_t distance) {
    if (distance == 0 || distance > at || distance > 32768) return 0;
    const size_t most = std::min(kLongestCopy, data.size() - at);
    size_t n = 0;
    while (n < most && data[at + n] == data[at + n - distance])
        ++n;
    return n;
}

uint32_t Adler32(std::span<const uint8_t> data) {
    constexpr uint32_t kModulus = 65521;
    constexpr size_t kRun = 5552;  // the most bytes before the sums can overflow
    uint32_t a = 1, b = 0;
    for (size_t at = 0; at < data.size(); at += kRun) {
        const size_t end = std::min(data.size(), at + kRun);
        for (size_t i = at; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    return b << 16 | a;
}

constexpr std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = CrcTable();

}  // namespace

std::vector<uint8_t> DeflatePicture(std::span<const uint8_t> data, size_t rowBytes,
                                    size_t pixelBytes) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, a 32 KiB window
    BitWriter bits{out};
    bits.Put(1, 1);  // the final block
    bits.Put(1, 2);  // of the fixed codes
    for (size_t at = 0; at < data.size();) {
        const size_t left = RunLength(data, at, pixelBytes);
        const size_t above = RunLength(data, at, rowBytes);
        const size_t length = std::max(left, above);
        if (length >= kShortestCopy) {
            PutCopy(bits, length, left >= above ? pixelBytes : rowBytes);
            at += length;
        } else {
            PutSymbol(bits, data[at++]);
        }
    }
    PutSymbol(bits, 256);  // the block's end
    bits.Flush();
    const uint32_t check = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(check >> shift));
    return out;
}

uint32_t PictureCrc32(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t byte : bytes)
        c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
