#include "values/number_scan.h"

#include <string_view>

#include "values/value_types.h"

static struct { bool conversionError; } scan = {};

namespace {

constexpr uint64_t kLowestMagnitude = 2147483648u;
// Hexadecimal numbers hold at most 32 bits.
constexpr int kMostHexDigits = 8;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool InNumberSet(char c, bool withSign) {
    if (c == '$' || HexDigitValue(c) >= 0) return true;
    return withSign && (c == '+' || c == '-');
}

// Drops the text before the number and takes the number text out of text.
std::string TakeNumberText(std::string& text, bool withSign) {
    size_t start = 0;
    while (start < text.size() && !InNumberSet(text[start], withSign))
        ++start;
    size_t end = start;
    while (end < text.size() && InNumberSet(text[end], withSign))
        ++end;
    std::string number = text.substr(start, end - start);
    text.erase(0, end);
    return number;
}

// Converts a whole number text into a 32-bit pattern; false on any error.
bool ConvertNumber(std::string_view number, uint32_t& value) {
    size_t pos = 0;
    while (pos < number.size() && number[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) {
        negative = number[pos] == '-';
        ++pos;
    }
    if (pos < number.size() && number[pos] == '$') {
        ++pos;
        if (pos == number.size()) return false;
        uint32_t pattern = 0;
        int significant = 0;
        for (; pos < number.size(); ++pos) {
            const int digit = HexDigitValue(number[pos]);
            if (digit < 0) return false;
            if (pattern != 0 || digit != 0) ++significant;
            if (significant > kMostHexDigits) return false;
            pattern = pattern * 16 + static_cast<uint32_t>(digit);
        }
        value = negative ? 0u - pattern : pattern;
        return true;
    }
    if (pos == number.size()) return false;
    uint64_t magnitude = 0;
    for (; pos < number.size(); ++pos) {
        if (!IsDigit(number[pos])) return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(number[pos] - '0');
        if (magnitude > kLowestMagnitude) return false;
    }
    if (!negative && magnitude == kLowestMagnitude) return false;
    const uint32_t low = static_cast<uint32_t>(magnitude);
    value = negative ? 0u - low : low;
    return true;
}

// Scans one number; on failure sets the flag and gives 0.
uint32_t ScanNumber(std::string& text, bool withSign) {
    uint32_t value = 0;
    if (!ConvertNumber(TakeNumberText(text, withSign), value)) {
        scan.conversionError = true;
        return 0;
    }
    return value;
}

}  // namespace

uint8_t ParseCommandNumber(std::string& text) {
    size_t start = 0;
    while (start < text.size() && !IsDigit(text[start]))
        ++start;
    size_t end = start;
    uint64_t value = 0;
    bool tooLarge = false;
    for (; end < text.size() && IsDigit(text[end]); ++end) {
        if (!tooLarge) value = value * 10 + static_cast<uint64_t>(text[end] - '0');
        if (value >= kLowestMagnitude) tooLarge = true;
    }
    text.erase(0, end);
    if (tooLarge) return 0;
    return static_cast<uint8_t>(value);
}

uint8_t ParseByte(std::string& text) {
    return static_cast<uint8_t>(ScanNumber(text, false));
}
uint16_t ParseWord(std::string& text) {
    return static_cast<uint16_t>(ScanNumber(text, false));
}
int8_t ParseShortInt(std::string& text) {
    return static_cast<int8_t>(ScanNumber(text, true));
}
int16_t ParseInteger(std::string& text) {
    return static_cast<int16_t>(ScanNumber(text, true));
}
int32_t ParseLongInt(std::string& text) {
    return static_cast<int32_t>(ScanNumber(text, true));
}

bool TakeConversionError() {
    const bool was = scan.conversionError;
    scan.conversionError = false;
    return was;
}

int32_t ParseTyped(int type, std::string& text) {
    switch (type) {
        case 1:
            return ParseByte(text);
        case 2:
            return ParseWord(text);
        case 3:
            return ParseShortInt(text);
        case 4:
            return ParseInteger(text);
        default:
            return ParseLongInt(text);
    }
}

bool ParseFitting(int type, const std::string& text, int32_t& value) {
    std::string forType = text, whole = text, number = text;
    const bool wasSet = scan.conversionError;
    scan.conversionError = false;
    value = ParseTyped(type, forType);
    const uint32_t asTyped = static_cast<uint32_t>(ParseLongInt(whole));
    const bool failed = scan.conversionError;
    scan.conversionError = wasSet || failed;
    if (failed) return false;
    if (static_cast<int32_t>(asTyped) == value) return true;
    number = TakeNumberText(number, true);
    const size_t first = number.find_first_not_of(' ');
    const uint32_t bits = 8 * TypeWidth(type);
    return first != std::string::npos && number[first] == '$' && bits < 32 &&
           asTyped < (uint32_t{1} << bits);
}
