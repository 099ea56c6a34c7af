#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Heap, BlocksReduceTheBudgetAndGiveItBack) {
    HeapSetBudget(1000);
    {
        HeapBlock a(600);
        ASSERT_TRUE(a);
        EXPECT_EQ(HeapLargestFree(), 400u);
        HeapBlock b(401);
        EXPECT_FALSE(b);
        EXPECT_EQ(HeapTotalFree(), 400u);
    }
    EXPECT_EQ(HeapLargestFree(), 1000u);
    HeapSetBudget(kDefaultHeapBudget);
}

TEST(Heap, TheBudgetSettingIsANumberOfBytesInRangeOrTheDefaultWithAWarning) {
    struct Case {
        const char* text;
        uint32_t budget;
        bool warned;
    } cases[] = {
        {"", kDefaultHeapBudget, false},
        {"0", 0, false},
        {"299", 299, false},    // not even the pointer fits
        {"4299", 4299, false},  // no room for the start parameters
        {"170000", 170000, false},
        {"007", 7, false},
        {"4294967295", 0xFFFFFFFFu, false},
        {"-1", kDefaultHeapBudget, true},  // not 4 GiB by a wrapped count
        {"4294967296", kDefaultHeapBudget, true},
        {"99999999999999999999999", kDefaultHeapBudget, true},
        {"abc", kDefaultHeapBudget, true},
        {"12k", kDefaultHeapBudget, true},
        {"1.5", kDefaultHeapBudget, true},
        {"1e6", kDefaultHeapBudget, true},
        {"0x10", kDefaultHeapBudget, true},
        {"+5", kDefaultHeapBudget, true},
        {" 5", kDefaultHeapBudget, true},
        {"5 ", kDefaultHeapBudget, true},
    };
    for (const Case& c : cases) {
        setenv("HALVANE_HEAP", c.text, 1);
        testing::internal::CaptureStderr();
        HeapStartup();
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(HeapTotalFree(), c.budget) << "HALVANE_HEAP=" << c.text;
        if (c.warned) {
            EXPECT_EQ(warning,
                      "HALVANE_HEAP=" + std::string(c.text) +
                          " is not a number of bytes from 0 to 4294967295; using 8388608\n");
        } else {
            EXPECT_EQ(warning, "") << "HALVANE_HEAP=" << c.text;
        }
    }
    unsetenv("HALVANE_HEAP");
    HeapStartup();
    EXPECT_EQ(HeapTotalFree(), kDefaultHeapBudget);
}
