// Digit texts of the number converter: a number in base 2, 8, 10 or 16 and
// back, grouped for reading, and with its bytes in reverse order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The digits of a non-negative value in base, most significant first, with
// upper-case letters; "0" for zero.
std::string ValueToText(int base, int64_t value);
// The sum of digit x base^k over the digits, k counted from 0 at the right;
// "A" to "Z" count 10 to 35, any other byte its code minus 48.
int64_t TextToValue(int base, std::string_view text);
// The digits with one space between groups of size, counted from the right.
std::string GroupDigits(std::string_view text, int size);
// The hexadecimal digits with their bytes (digit pairs) in reverse order; an
// odd count gets a "0" in front first, and "00" comes back as "0".
std::string SwapByteText(std::string_view text);
// The group size the converter shows base in: 8, 4, 3 or 4.
int DigitGroupSize(int base);
// The highest digit of base: "1", "7", "9" or "F".
char HighestDigit(int base);
