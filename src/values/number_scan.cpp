#include "values/number_scan.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// What each byte is to the scanners: its value as a hexadecimal digit, or
// one of the kinds below. A table, as every byte of a script's numbers and
// of the text before them is looked up.
constexpr int8_t kOther = -3, kSign = -2, kDollar = -1;
constexpr std::array<int8_t, 256> kCharKinds = [] {
    std::array<int8_t, 256> kinds{};
    kinds.fill(kOther);
    for (int c = '0'; c <= '9'; ++c)
        kinds[size_t(c)] = int8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        kinds[size_t(c)] = int8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        kinds[size_t(c)] = int8_t(c - 'A' + 10);
    kinds['$'] = kDollar;
    kinds['+'] = kSign;
    kinds['-'] = kSign;
    return kinds;
}();

int HexDigitValue(char c) {
    const int kind = kCharKinds[uint8_t(c)];
    return kind >= 0 ? kind : -1;
}

bool InNumberSet(char c, bool withSign) {
    const int kind = kCharKinds[uint8_t(c)];
    return kind >= kDollar || (withSign && kind == kSign);
}

// Drops the text before the number and takes the number text out of text.
std::string_view TakeNumberText(std::string_view& text, bool withSign) {
    const char* start = text.data();
    const char* const end = start + text.size();
    while (start != end && !InNumberSet(*start, withSign))
        ++start;
    const char* stop = start;
    while (stop != end && InNumberSet(*stop, withSign))
        ++stop;
    text = {stop, size_t(end - stop)};
    return {start, size_t(stop - start)};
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

// Scans one number into value; false on failure, with value 0. The flag is
// left alone.
inline bool ScanBits(std::string_view& text, bool withSign, uint32_t& value) {
    // Most numbers are up to nine decimal digits or "$" and up to seven
    // hexadecimal ones, ending the number text: they are converted as they
    // are passed over. Anything else is converted from the whole number
    // text below.
    const int lowest = withSign ? kSign : kDollar;  // the kinds of the number set
    const char* start = text.data();
    const char* const end = start + text.size();
    while (start != end && kCharKinds[uint8_t(*start)] < lowest)
        ++start;
    const bool hex = start != end && *start == '$';
    const char* const digits = hex ? start + 1 : start;
    const char* const stop = digits + std::min<ptrdiff_t>(end - digits, hex ? 7 : 9);
    const char* at = digits;
    uint32_t quick = 0;
    if (hex) {
        for (int digit; at != stop && (digit = kCharKinds[uint8_t(*at)]) >= 0; ++at)
            quick = quick * 16 + static_cast<uint32_t>(digit);
    } else {
        for (; at != stop && IsDigit(*at); ++at)
            quick = quick * 10 + static_cast<uint32_t>(*at - '0');
    }
    if (at != digits && (at == end || kCharKinds[uint8_t(*at)] < lowest)) {
        text = {at, size_t(end - at)};
        value = quick;
        return true;
    }
    text = {start, size_t(end - start)};
    value = 0;
    return ConvertNumber(TakeNumberText(text, withSign), value);
}

// A scanner on a view, run on a string: what it took is erased.
template <typename Scan>
auto OnString(std::string& text, Scan scan) {
    std::string_view view = text;
    const auto value = scan(view);
    text.erase(0, text.size() - view.size());
    return value;
}

}  // namespace

uint8_t ParseCommandNumber(std::string_view& text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // Most lines begin with a number of one to three digits, the first not
    // 0, and hold a fourth character: taken without a loop, the digit count
    // chosen rather than branched on.
    if (end - at >= 4 && IsDigit(at[0]) && at[0] != '0') {
        const bool two = IsDigit(at[1]);
        const bool three = two && IsDigit(at[2]);
        if (!three || !IsDigit(at[3])) {
            uint32_t value = static_cast<uint32_t>(at[0] - '0');
            value = two ? value * 10 + static_cast<uint32_t>(at[1] - '0') : value;
            value = three ? value * 10 + static_cast<uint32_t>(at[2] - '0') : value;
            at += 1 + size_t(two) + size_t(three);
            text = {at, size_t(end - at)};
            return static_cast<uint8_t>(value);
        }
    }
    while (at != end && !IsDigit(*at))
        ++at;
    // Past the leading zeros, more than ten digits are too large for sure,
    // and ten or fewer cannot overflow the 64-bit sum; the digits of a
    // longer run are still taken.
    while (at != end && *at == '0')
        ++at;
    const char* const significant = at;
    uint64_t value = 0;
    for (; at != end && IsDigit(*at); ++at)
        value = value * 10 + static_cast<uint64_t>(*at - '0');
    text = {at, size_t(end - at)};
    if (at - significant > 10 || value >= kLowestMagnitude) return 0;
    return static_cast<uint8_t>(value);
}

uint8_t ParseByte(std::string_view& text) {
    return static_cast<uint8_t>(ParseTyped(1, text));
}
uint16_t ParseWord(std::string_view& text) {
    return static_cast<uint16_t>(ParseTyped(2, text));
}
int8_t ParseShortInt(std::string_view& text) {
    return static_cast<int8_t>(ParseTyped(3, text));
}
int16_t ParseInteger(std::string_view& text) {
    return static_cast<int16_t>(ParseTyped(4, text));
}
int32_t ParseLongInt(std::string_view& text) {
    return ParseTyped(5, text);
}

uint8_t ParseCommandNumber(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseCommandNumber(view); });
}
uint8_t ParseByte(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseByte(view); });
}
uint16_t ParseWord(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseWord(view); });
}
int8_t ParseShortInt(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseShortInt(view); });
}
int16_t ParseInteger(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseInteger(view); });
}
int32_t ParseLongInt(std::string& text) {
    return OnString(text, [](std::string_view& view) { return ParseLongInt(view); });
}

bool TakeConversionError() {
    const bool was = scan.conversionError;
    scan.conversionError = false;
    return was;
}

int32_t ParseTyped(int type, std::string_view& text) {
    int32_t value = 0;
    if (!ScanTyped(type, text, value)) scan.conversionError = true;
    return value;
}

bool ScanTyped(int type, std::string_view& text, int32_t& value) {
    // The unsigned types take no sign; the result is cut to the type's
    // width as ParseTyped cuts it.
    uint32_t bits = 0;
    const bool scanned = ScanBits(text, type != 1 && type != 2, bits);
    switch (type) {
        case 1:
            value = static_cast<uint8_t>(bits);
            break;
        case 2:
            value = static_cast<uint16_t>(bits);
            break;
        case 3:
            value = static_cast<int8_t>(bits);
            break;
        case 4:
            value = static_cast<int16_t>(bits);
            break;
        default:
            value = static_cast<int32_t>(bits);
            break;
    }
    return scanned;
}

int32_t ParseTyped(int type, std::string& text) {
    return OnString(text, [type](std::string_view& view) { return ParseTyped(type, view); });
}

bool ParseFitting(int type, const std::string& text, int32_t& value) {
    std::string_view forType = text, whole = text;
    const bool wasSet = scan.conversionError;
    scan.conversionError = false;
    value = ParseTyped(type, forType);
    const uint32_t asTyped = static_cast<uint32_t>(ParseLongInt(whole));
    const bool failed = scan.conversionError;
    scan.conversionError = wasSet || failed;
    if (failed) return false;
    if (static_cast<int32_t>(asTyped) == value) return true;
    std::string_view rest = text;
    const std::string_view number = TakeNumberText(rest, true);
    const size_t first = number.find_first_not_of(' ');
    const uint32_t bits = 8 * TypeWidth(type);
    return first != std::string_view::npos && number[first] == '$' && bits < 32 &&
           asTyped < (uint32_t{1} << bits);
}
