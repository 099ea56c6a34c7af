#include "values/byte_search.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define HALVANE_X86_VECTORS 1
#endif

namespace {

// How common a byte is in game files, roughly: zeros, blanks, small
// numbers and lower-case text lead, bytes above 127 trail.
int Commonness(uint8_t b) {
    // English letters from the most common on.
    static constexpr char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
    if (b == 0) return 1000;
    if (b == ' ') return 900;
    if (b == 0xFF) return 700;
    if (b >= 'a' && b <= 'z') return 600 - 10 * int(std::strchr(kLetters, b) - kLetters);
    if (b < 0x10) return 650 - 10 * b;
    if (b >= '0' && b <= '9') return 500;
    if (b == '\r' || b == '\n') return 450;
    if (b >= 'A' && b <= 'Z') return 150 - 2 * int(std::strchr(kLetters, b + 32) - kLetters);
    if (b < 0x80) return 200;
    return 100;
}

bool IsUpperLetter(uint8_t b) {
    return b >= 'A' && b <= 'Z';
}

uint8_t Upper(uint8_t b) {
    return uint8_t(b - (uint8_t(b - 'a') < 26 ? 32 : 0));
}

// How often the place's test passes: both cases of a letter pass a
// case-blind one.
int PlaceCommonness(const BytePattern& p, size_t k) {
    const auto b = uint8_t(p.bytes[k]);
    if (p.caseBlind && IsUpperLetter(b)) return Commonness(b) + Commonness(uint8_t(b + 32));
    return Commonness(b);
}

bool Matches(const BytePattern& p, const uint8_t* at) {
    const size_t length = p.bytes.size();
    const auto* want = reinterpret_cast<const uint8_t*>(p.bytes.data());
    if (!p.caseBlind) return std::memcmp(at, want, length) == 0;
    for (size_t k = 0; k < length; ++k)
        if (Upper(at[k]) != want[k]) return false;
    return true;
}

// The starts from..starts one by one.
size_t FindFrom(const BytePattern& p, const uint8_t* bytes, size_t from, size_t starts,
                size_t size) {
    const uint8_t* a = bytes + p.first;
    const uint8_t* b = bytes + p.second;
    for (size_t i = from; i < starts; ++i) {
        if ((a[i] | p.firstMask) == p.firstValue && (b[i] | p.secondMask) == p.secondValue &&
            Matches(p, bytes + i))
            return i;
    }
    return size;
}

#ifdef HALVANE_X86_VECTORS

// Each candidate of a bit mask of starts from i on, in order.
template <typename Mask>
bool TakeCandidates(const BytePattern& p, const uint8_t* bytes, size_t i, Mask mask,
                    size_t& found) {
    while (mask) {
        const size_t k = i + size_t(__builtin_ctzll(uint64_t(mask)));
        if (Matches(p, bytes + k)) {
            found = k;
            return true;
        }
        mask &= mask - 1;
    }
    return false;
}

// The tests of the two places for the 32 starts from i on.
struct Tests256 {
    __m256i firstMask, firstValue, secondMask, secondValue;
};

__attribute__((target("avx2"))) inline __m256i Hits(const Tests256& t, const uint8_t* a,
                                                    const uint8_t* b) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(x, t.firstMask), t.firstValue),
                            _mm256_cmpeq_epi8(_mm256_or_si256(y, t.secondMask), t.secondValue));
}

__attribute__((target("avx2"))) size_t FindAvx2(const BytePattern& p, const uint8_t* bytes,
                                                size_t starts, size_t size) {
    const Tests256 t = {_mm256_set1_epi8(char(p.firstMask)), _mm256_set1_epi8(char(p.firstValue)),
                        _mm256_set1_epi8(char(p.secondMask)),
                        _mm256_set1_epi8(char(p.secondValue))};
    const uint8_t* a = bytes + p.first;
    const uint8_t* b = bytes + p.second;
    size_t i = 0;
    size_t found = size;
    for (; i + 64 <= starts; i += 64) {
        const __m256i low = Hits(t, a + i, b + i), high = Hits(t, a + i + 32, b + i + 32);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any)) continue;
        const uint64_t mask = uint32_t(_mm256_movemask_epi8(low)) |
                              uint64_t(uint32_t(_mm256_movemask_epi8(high))) << 32;
        if (TakeCandidates(p, bytes, i, mask, found)) return found;
    }
    for (; i + 32 <= starts; i += 32) {
        const auto mask = uint32_t(_mm256_movemask_epi8(Hits(t, a + i, b + i)));
        if (TakeCandidates(p, bytes, i, mask, found)) return found;
    }
    return FindFrom(p, bytes, i, starts, size);
}

size_t FindSse2(const BytePattern& p, const uint8_t* bytes, size_t starts, size_t size) {
    const __m128i fm = _mm_set1_epi8(char(p.firstMask));
    const __m128i fv = _mm_set1_epi8(char(p.firstValue));
    const __m128i sm = _mm_set1_epi8(char(p.secondMask));
    const __m128i sv = _mm_set1_epi8(char(p.secondValue));
    const uint8_t* a = bytes + p.first;
    const uint8_t* b = bytes + p.second;
    auto hits = [&](size_t i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, fm), fv),
                             _mm_cmpeq_epi8(_mm_or_si128(y, sm), sv));
    };
    size_t i = 0;
    size_t found = size;
    for (; i + 32 <= starts; i += 32) {
        const __m128i low = hits(i), high = hits(i + 16);
        const uint32_t mask = uint32_t(_mm_movemask_epi8(low)) | uint32_t(_mm_movemask_epi8(high))
                                                                     << 16;
        if (TakeCandidates(p, bytes, i, mask, found)) return found;
    }
    return FindFrom(p, bytes, i, starts, size);
}

bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

#endif

}  // namespace

BytePattern MakeBytePattern(std::string_view wanted, bool caseBlind) {
    BytePattern p;
    p.caseBlind = caseBlind;
    p.bytes = std::string(wanted);
    if (caseBlind)
        for (char& c : p.bytes)
            c = char(Upper(uint8_t(c)));
    const size_t length = p.bytes.size();
    if (length == 0) return p;
    for (size_t k = 1; k < length; ++k)
        if (PlaceCommonness(p, k) < PlaceCommonness(p, p.first)) p.first = k;
    // The second place: another byte value where the pattern has one, as
    // a repeated byte passes both tests together; the rarer, then the
    // farther from the first.
    p.second = p.first;
    auto better = [&](size_t k) {
        if (p.second == p.first) return true;
        const bool sameK = p.bytes[k] == p.bytes[p.first];
        const bool sameS = p.bytes[p.second] == p.bytes[p.first];
        if (sameK != sameS) return sameS;
        const int ck = PlaceCommonness(p, k), cs = PlaceCommonness(p, p.second);
        if (ck != cs) return ck < cs;
        auto apart = [&](size_t j) { return j > p.first ? j - p.first : p.first - j; };
        return apart(k) > apart(p.second);
    };
    for (size_t k = 0; k < length; ++k)
        if (k != p.first && better(k)) p.second = k;
    auto test = [&](size_t k, uint8_t& mask, uint8_t& value) {
        const auto b = uint8_t(p.bytes[k]);
        mask = caseBlind && IsUpperLetter(b) ? 0x20 : 0;
        value = uint8_t(b | mask);
    };
    test(p.first, p.firstMask, p.firstValue);
    test(p.second, p.secondMask, p.secondValue);
    return p;
}

size_t FindBytePattern(const BytePattern& pattern, const uint8_t* bytes, size_t size) {
    const size_t length = pattern.bytes.size();
    if (length == 0 || size < length) return size;
    const size_t starts = size - length + 1;
#ifdef HALVANE_X86_VECTORS
    if (HasAvx2()) return FindAvx2(pattern, bytes, starts, size);
    return FindSse2(pattern, bytes, starts, size);
#else
    return FindFrom(pattern, bytes, 0, starts, size);
#endif
}
