// The value types that commands read, write, find and compare, with their
// names and range texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Command numbers carry the type as the offset from the first command of
// their group (70 + t - 1 reads a value of type t).
enum class ValueType : uint8_t { Byte = 1, Word, ShortInt, Integer, LongInt, String, Point };

// Ends every field of a compiled line.
constexpr uint8_t kFieldSeparator = 0xFF;

// The longest text a string value holds.
constexpr size_t kStringValueLength = 30;

// Name text of a type code ("byte" ... "point"); empty for 6 and unknown codes.
std::string TypeName(int type);
// Lowest and highest value texts of a type code; empty for 6 and unknown codes.
std::string_view MinText(int type);
std::string_view MaxText(int type);

// Bytes of number type 1 to 5 in a file or a record (1, 2, 1, 2, 4); 0 for
// every other code.
uint32_t TypeWidth(int type);
constexpr uint32_t kWidestNumber = 4;
// Lowest and highest number of type 1 to 5 or 7; 0 for every other code.
int32_t TypeLowest(int type);
int32_t TypeHighest(int type);
