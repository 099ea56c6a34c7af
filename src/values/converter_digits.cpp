/*
 * Turns numbers into digit texts and back for bases up to 16, and reshapes such texts by grouping
 * digits or reversing bytes. The functions share no state, and leave it to the caller to pass a
 * valid base and valid digits.
 */
#include "values/converter_digits.h"

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

}  // namespace

std::string ValueToText(int base, int64_t value) {
    if (value <= 0) return "0";
    std::string text;
    uint64_t rest = static_cast<uint64_t>(value);
    while (rest != 0) {
        text.insert(text.begin(), kDigits[rest % static_cast<uint64_t>(base)]);
        rest /= static_cast<uint64_t>(base);
    }
    return text;
}

int64_t TextToValue(int base, std::string_view text) {
    // Unsigned steps: a text too long for 64 bits wraps instead of
    // overflowing; the converter never builds one.
    uint64_t value = 0;
    for (unsigned char c : text) {
        const int digit = c >= 'A' && c <= 'Z' ? c - 'A' + 10 : c - '0';
        // Going through int64_t turns a negative digit, such as -16 for a space, into a
        // subtraction modulo 2^64.
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(int64_t{digit});
    }
    return static_cast<int64_t>(value);
}

std::string GroupDigits(std::string_view text, int size) {
    std::string grouped;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // With n = 7 and size = 3, spaces fall before i = 1 and i = 4, as in "1 234 567".
        if (i > 0 && (n - i) % static_cast<size_t>(size) == 0) grouped += ' ';
        grouped += text[i];
    }
    return grouped;
}

std::string SwapByteText(std::string_view text) {
    std::string even(text);
    // "ABC" becomes "0ABC" here and comes out as "BC0A".
    if (even.size() % 2 != 0) even.insert(even.begin(), '0');
    std::string swapped;
    for (size_t i = even.size(); i >= 2; i -= 2)
        swapped.append(even, i - 2, 2);
    return swapped == "00" ? "0" : swapped;
}

int DigitGroupSize(int base) {
    switch (base) {
        case 2:
            return 8;
        case 10:
            return 3;
        default:
            return 4;
    }
}

char HighestDigit(int base) {
    return kDigits[static_cast<size_t>(base - 1)];
}
