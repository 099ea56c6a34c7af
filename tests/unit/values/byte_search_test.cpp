#include "values/byte_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

uint8_t Upper(uint8_t b) {
    return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b;
}

// The first start, one by one: what the search must agree with.
size_t FirstMatch(std::string_view text, std::string_view wanted, bool caseBlind) {
    if (wanted.empty() || text.size() < wanted.size()) return text.size();
    for (size_t i = 0; i + wanted.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < wanted.size()) {
            auto a = uint8_t(text[i + k]), b = uint8_t(wanted[k]);
            if (caseBlind ? Upper(a) != Upper(b) : a != b) break;
            ++k;
        }
        if (k == wanted.size()) return i;
    }
    return text.size();
}

size_t Find(std::string_view text, std::string_view wanted, bool caseBlind) {
    const BytePattern pattern = MakeBytePattern(wanted, caseBlind);
    return FindBytePattern(pattern, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

TEST(ByteSearch, OnlyTheLettersAToZFoldAndNumbersAreExact) {
    struct Case {
        std::string text, wanted;
        bool caseBlind;
        size_t at;  // npos: not found
    } cases[] = {
        {"xxABCxx", "abc", true, 2},
        {"xxaBcxx", "ABC", true, 2},
        {"xxABCxx", "abc", false, std::string::npos},
        {"xxabcABC", "ABC", false, 5},
        // A blind test of bit 5 alone would take these for each other.
        {"`[\\]^_{|}~ @", "@", true, 11},
        {"{|}~`", "[\\]^@", true, std::string::npos},
        {"\xE1\xC1", "\xC1", true, 1},  // code page letters stay as they are
        {"zebra ZEBRA", "zEbRa", true, 0},
        {"aaaaaaab", "aab", false, 5},
        {"ab", "abc", false, std::string::npos},
        {"", "a", true, std::string::npos},
        {"abc", "", false, std::string::npos},
        {std::string("\0\0\x01\0", 4), std::string("\x01\0", 2), false, 2},
    };
    for (const Case& c : cases) {
        const size_t want = c.at == std::string::npos ? c.text.size() : c.at;
        EXPECT_EQ(Find(c.text, c.wanted, c.caseBlind), want) << c.text << " / " << c.wanted;
    }
}

TEST(ByteSearch, AgreesWithAPlainSearchAtEveryPlaceAndLength) {
    // Few different bytes, so that the first tests pass often and the whole
    // comparison decides; sizes around the vector widths and their ends.
    const std::string alphabet = "aAbB@`\xE1\xC1";
    std::mt19937 random(27);
    for (int round = 0; round < 4000; ++round) {
        const size_t size = random() % 200;
        std::string text(size, 'a');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const size_t length = 1 + random() % 12;
        std::string wanted(length, 'a');
        if (size >= length && random() % 2) {
            wanted = text.substr(random() % (size - length + 1), length);
        } else {
            for (char& c : wanted)
                c = alphabet[random() % alphabet.size()];
        }
        const bool caseBlind = random() % 2;
        ASSERT_EQ(Find(text, wanted, caseBlind), FirstMatch(text, wanted, caseBlind))
            << "text " << text << " wanted " << wanted << " blind " << caseBlind;
    }
}

TEST(ByteSearch, AMatchAtTheVeryEndOfALongRunIsFound) {
    for (size_t size : {31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 4096u}) {
        for (size_t length : {1u, 2u, 4u, 30u}) {
            if (length > size) continue;
            std::string text(size, 'q');
            const std::string wanted = std::string(length - 1, 'x') + "Z";
            text.replace(size - length, length, wanted);
            EXPECT_EQ(Find(text, wanted, true), size - length) << size << " " << length;
            EXPECT_EQ(Find(text.substr(0, size - 1), wanted, true), size - 1)
                << size << " " << length;
        }
    }
}
