// A value of one of the number types 1 to 5: the record of five slots that
// lists, record fields and the TempValue hold it in, and its bytes as they
// lie in a file, little-endian and exactly as wide as the type.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "values/value_types.h"

// The argument that asks the user for the value, and the one that stands
// for the TempValue.
constexpr std::string_view kAskMarker = "<?>";
constexpr std::string_view kTempArgument = "<TEMP>";

#pragma pack(push, 1)
// One slot per number type; only the slot of the type in use carries the
// value. Packed: the records of the interpreter's blocks hold it as ten
// bytes, so a slot is read by value (SlotValue), never bound to a reference.
struct TypedSlots {
    uint8_t byteValue;
    uint16_t wordValue;
    int8_t shortIntValue;
    int16_t integerValue;
    int32_t longIntValue;
};
#pragma pack(pop)

static_assert(sizeof(TypedSlots) == 10, "five slots take ten bytes");

// The slot of type widened to 32 bits: byte and word with zeros, the signed
// types with their sign; 0 for any other type.
int32_t SlotValue(int type, const TypedSlots& slots);
// Sets the slot of type, cut to the type's width; any other type sets
// nothing.
void SetSlotValue(int type, TypedSlots& slots, int32_t value);

// The TypeWidth(type) bytes of a number, lowest first.
struct NumberBytes {
    std::array<uint8_t, kWidestNumber> bytes;
    uint32_t width;

    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), width}; }
};

// The number at bytes, TypeWidth(type) of them, widened as SlotValue does.
int32_t ReadNumberBytes(int type, const uint8_t* bytes);
// The low TypeWidth(type) bytes of value, lowest first.
NumberBytes WriteNumberBytes(int type, int32_t value);
