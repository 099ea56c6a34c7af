/*
 * Moves numbers between 32 bits, the slot of their type and little-endian bytes. Reading builds a
 * bit pattern and passes it through a slot, which gives it the type's sign; writing just takes the
 * low bytes. A type outside 1 to 5 reads as 0 and writes no bytes.
 */
#include "values/typed_value.h"

int32_t SlotValue(int type, const TypedSlots& slots) {
    switch (ValueType(type)) {
        case ValueType::Byte:
            return slots.byteValue;
        case ValueType::Word:
            return slots.wordValue;
        case ValueType::ShortInt:
            return slots.shortIntValue;
        case ValueType::Integer:
            return slots.integerValue;
        case ValueType::LongInt:
            return slots.longIntValue;
        default:
            return 0;
    }
}

void SetSlotValue(int type, TypedSlots& slots, int32_t value) {
    switch (ValueType(type)) {
        case ValueType::Byte:
            slots.byteValue = static_cast<uint8_t>(value);
            break;
        case ValueType::Word:
            slots.wordValue = static_cast<uint16_t>(value);
            break;
        case ValueType::ShortInt:
            slots.shortIntValue = static_cast<int8_t>(value);
            break;
        case ValueType::Integer:
            slots.integerValue = static_cast<int16_t>(value);
            break;
        case ValueType::LongInt:
            slots.longIntValue = value;
            break;
        default:
            break;
    }
}

int32_t ReadNumberBytes(int type, const uint8_t* bytes) {
    uint32_t pattern = 0;
    // Counts down so that the highest byte goes in first: 34 12 in hex gives 0x1234 as a word.
    for (uint32_t i = TypeWidth(type); i-- > 0;)
        pattern = pattern << 8 | bytes[i];
    // The slot supplies the sign: a single byte FF is pattern 255 and comes back as -1 for a short
    // integer.
    TypedSlots slots = {};
    SetSlotValue(type, slots, static_cast<int32_t>(pattern));
    return SlotValue(type, slots);
}

NumberBytes WriteNumberBytes(int type, int32_t value) {
    NumberBytes out = {{}, TypeWidth(type)};
    uint32_t pattern = static_cast<uint32_t>(value);
    for (uint32_t i = 0; i < out.width; ++i, pattern >>= 8)
        out.bytes[i] = static_cast<uint8_t>(pattern);
    return out;
}
