// Scanning numbers out of free text, with the conversion-error flag.
//
// Each scanner drops the text before the number, takes the number out of
// the text and leaves whatever followed it, so several numbers can be
// scanned from one text in a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Drops leading non-digits, takes the run of decimal digits and returns its
// value's low 8 bits; 0 when there are no digits or the number exceeds
// 2147483647. Leaves the conversion-error flag alone.
uint8_t ParseCommandNumber(std::string& text);

// Typed scanners. A number is decimal, or hexadecimal after "$" (taken as a
// 32-bit pattern); the signed types also accept a leading "+" or "-". The
// result is cut to the type's width without a range test (300 as a byte is
// 44). On failure they return 0 and set the conversion-error flag.
uint8_t ParseByte(std::string& text);
uint16_t ParseWord(std::string& text);
int8_t ParseShortInt(std::string& text);
int16_t ParseInteger(std::string& text);
int32_t ParseLongInt(std::string& text);

// Returns the conversion-error flag and clears it. Successful scans leave a
// set flag set, so one test can cover a group of scans.
bool TakeConversionError();

// Scans a number that must fit value type 1 to 5 as typed: 300 is no byte,
// rather than the 44 that cutting it would give. Hexadecimal text of at
// most the type's width is its bit pattern ($FF is -1 as a short integer,
// $FFFF as an integer). False, with the conversion-error flag set when the
// text holds no number, for a number that does not fit.
bool ParseFitting(int type, const std::string& text, int32_t& value);

// The scanner of value type 1 to 5 (any other type scans as a long
// integer), its result widened to 32 bits.
int32_t ParseTyped(int type, std::string& text);

// The same scanners on a view of the text: they move the view past what
// they take instead of erasing it.
uint8_t ParseCommandNumber(std::string_view& text);
uint8_t ParseByte(std::string_view& text);
uint16_t ParseWord(std::string_view& text);
int8_t ParseShortInt(std::string_view& text);
int16_t ParseInteger(std::string_view& text);
int32_t ParseLongInt(std::string_view& text);
int32_t ParseTyped(int type, std::string_view& text);
// ParseTyped that tells a failure by its result instead of the flag, which
// it leaves alone: for a caller scanning many numbers, each on its own.
bool ScanTyped(int type, std::string_view& text, int32_t& value);
