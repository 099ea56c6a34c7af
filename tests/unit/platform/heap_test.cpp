/*
 * Charges heap blocks to a budget of 1000: 600 leaves 400, 401 is refused at no cost, leaving
 * scope restores all.
 */
#include "platform/heap.h"

#include <gtest/gtest.h>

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
