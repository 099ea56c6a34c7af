// Looking for a byte pattern in memory: each byte exactly, or with the
// letters a to z taken as A to Z on both sides. Two of the pattern's
// bytes, the least common ones in game files, are tested first for many
// starts at a time (in vector code where the processor has it, the same
// code on every host); the few starts that pass are compared whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct BytePattern {
    std::string bytes;  // with a to z turned to A to Z when caseBlind
    bool caseBlind = false;
    // The two places tested first, and what their bytes are tested with:
    // (byte | mask) == value, the mask 0x20 for a letter of a case-blind
    // pattern, else 0.
    size_t first = 0, second = 0;
    uint8_t firstMask = 0, firstValue = 0, secondMask = 0, secondValue = 0;
};

BytePattern MakeBytePattern(std::string_view wanted, bool caseBlind);

// The first offset from which the pattern lies wholly inside the size
// bytes; size when there is none, and for an empty pattern.
size_t FindBytePattern(const BytePattern& pattern, const uint8_t* bytes, size_t size);
