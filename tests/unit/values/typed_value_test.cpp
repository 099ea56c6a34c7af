#include "values/typed_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberCase {
    int type;
    int32_t given;     // what is stored
    std::string file;  // its bytes in the file
    int32_t back;      // what reading the bytes gives
};

// Cut to the width on the way out, widened with the type's sign on the way
// back in.
const NumberCase kNumberCases[] = {
    {1, 300, "\x2C", 44},
    {1, -1, "\xFF", 255},
    {2, 0xBEEF, "\xEF\xBE", 0xBEEF},
    {2, 70000, "\x70\x11", 4464},
    {3, 200, "\xC8", -56},
    {4, -2, "\xFE\xFF", -2},
    {4, 40000, "\x40\x9C", -25536},
    {5, -2, "\xFE\xFF\xFF\xFF", -2},
    {5, 0x01020304, "\x04\x03\x02\x01", 0x01020304},
};

TEST(TypedValueTest, NumbersGoToBytesAndSlotsAndBack) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.given));
        const NumberBytes out = WriteNumberBytes(c.type, c.given);
        EXPECT_EQ(out.Text(), c.file);
        EXPECT_EQ(ReadNumberBytes(c.type, out.bytes.data()), c.back);

        TypedSlots slots = {};
        SetSlotValue(c.type, slots, c.given);
        EXPECT_EQ(SlotValue(c.type, slots), c.back);
        // Only the slot of the type is written.
        for (int other = 1; other <= 5; ++other) {
            if (other == c.type) continue;
            EXPECT_EQ(SlotValue(other, slots), 0) << "slot " << other;
        }
    }
}

TEST(TypedValueTest, CodesWithoutANumberHaveNoBytesAndNoSlot) {
    for (int type : {0, 6, 7, 8, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(WriteNumberBytes(type, 12345).width, 0u);
        TypedSlots slots = {1, 2, 3, 4, 5};
        SetSlotValue(type, slots, 99);
        EXPECT_EQ(SlotValue(5, slots), 5);
        EXPECT_EQ(SlotValue(type, slots), 0);
    }
}

}  // namespace
