/*
 * Checks the line store, a linked list of length-prefixed texts with a current line from which
 * inserts and deletes work. GetLine moves current to the line it finds, so it also serves to
 * choose where the next insert or delete happens. Each test starts from an empty store with the
 * default budget, and freeAtStart lets it check that the memory came back.
 */
#include "script/line_store.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/heap.h"

namespace {

class LineStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeapSetBudget(kDefaultHeapBudget);
        Clear();
        // Read after Clear, so that lines left by an earlier test do not lower it.
        freeAtStart = HeapTotalFree();
    }
    void TearDown() override {
        Clear();
        HeapSetBudget(kDefaultHeapBudget);
    }
    static void Append(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            ASSERT_TRUE(InsertAfterCurrent(line));
            // Inserting does not raise the count; whoever adds a line does.
            lineStore.lineCount += 1;
        }
    }
    // The texts from head to the last node, following the links.
    static std::string Walk() {
        std::string all;
        for (const LineNode* n = lineStore.head; n; n = n->next) {
            // text[0] holds the length and the characters follow without a closing zero, hence the
            // explicit length.
            all += std::string(reinterpret_cast<const char*>(n->text + 1), n->text[0]) + "|";
        }
        return all;
    }
    uint32_t freeAtStart = 0;
};

TEST_F(LineStoreTest, FetchBeyondTheLastLineIsEmptyAndKeepsCurrent) {
    Append({"one", "two", "three"});
    EXPECT_EQ(GetLine(2), "two");
    const LineNode* second = lineStore.current;
    EXPECT_EQ(GetLine(4), "");
    EXPECT_EQ(lineStore.current, second);
    EXPECT_EQ(GetLine(0), "");
    EXPECT_EQ(lineStore.current, second);
    EXPECT_EQ(GetLine(3), "three");
    EXPECT_EQ(lineStore.current, second->next);
    EXPECT_EQ(GetLine(1), "one");
    EXPECT_EQ(lineStore.current, lineStore.head);
}

TEST_F(LineStoreTest, SingleLineAndEmptyStore) {
    EXPECT_EQ(GetLine(1), "");
    EXPECT_EQ(lineStore.current, nullptr);
    Append({"only"});
    EXPECT_EQ(GetLine(2), "");
    EXPECT_EQ(GetLine(1), "only");
}

TEST_F(LineStoreTest, EmptyStoredLineLooksLikeAMissingOne) {
    Append({"a", "", "c"});
    EXPECT_EQ(GetLine(2), "");
    EXPECT_EQ(lineStore.current, lineStore.head->next);  // but it was found
    EXPECT_EQ(lineStore.current->size, 1u);
}

TEST_F(LineStoreTest, InsertTakesOverTheSuccessorOfCurrent) {
    Append({"a", "c"});
    GetLine(1);
    ASSERT_TRUE(InsertAfterCurrent("b"));
    EXPECT_EQ(Walk(), "a|b|c|");
    EXPECT_EQ(GetLine(2), "b");
    // The count is still 2 here: fetching follows the links and does not stop at lineCount.
    EXPECT_EQ(GetLine(3), "c");
}

TEST_F(LineStoreTest, TextIsCutTo255AndCostsItsLengthPlusOne) {
    const uint32_t before = HeapTotalFree();
    ASSERT_TRUE(InsertAfterCurrent(std::string(300, 'x')));
    EXPECT_EQ(GetLine(1), std::string(255, 'x'));
    EXPECT_EQ(lineStore.head->size, 256u);
    // 255 characters and the length byte make 256, plus the node.
    EXPECT_EQ(before - HeapTotalFree(), 256u + sizeof(LineNode));
}

TEST_F(LineStoreTest, InsertWithoutMemoryStoresNothing) {
    // Leaves room for one node and 3 bytes: "abcd" needs 4 + 1 = 5, "ab" needs exactly 3.
    HeapSetBudget(kDefaultHeapBudget - freeAtStart + sizeof(LineNode) + 3);
    EXPECT_FALSE(InsertAfterCurrent("abcd"));  // needs 5 text bytes
    EXPECT_EQ(lineStore.head, nullptr);
    EXPECT_EQ(StoredLineCount(), 0u);
    // Fits only if the failed insert gave back whatever it had taken.
    EXPECT_TRUE(InsertAfterCurrent("ab"));
}

TEST_F(LineStoreTest, DeleteWalksBackFromCurrent) {
    Append({"1", "2", "3", "4"});
    GetLine(3);
    // After a delete the line before becomes current, so repeating it eats backwards from 3 to 2
    // to 1.
    DeleteCurrent();
    EXPECT_EQ(Walk(), "1|2|4|");
    EXPECT_EQ(lineStore.current, lineStore.head->next);  // line 2
    DeleteCurrent();
    EXPECT_EQ(Walk(), "1|4|");
    EXPECT_EQ(lineStore.current, lineStore.head);
    DeleteCurrent();  // the head: its successor becomes head and current
    EXPECT_EQ(Walk(), "4|");
    EXPECT_EQ(lineStore.current, lineStore.head);
    EXPECT_EQ(GetLine(1), "4");
    EXPECT_EQ(GetLine(2), "");
}

TEST_F(LineStoreTest, DeletingTheOnlyLineLeavesNothing) {
    Append({"x"});
    DeleteCurrent();
    EXPECT_EQ(lineStore.head, nullptr);
    EXPECT_EQ(lineStore.current, nullptr);
    DeleteCurrent();  // nothing happens
    EXPECT_EQ(HeapTotalFree(), freeAtStart);
}

TEST_F(LineStoreTest, ClearFreesEveryLineWhereverCurrentStands) {
    Append({"1", "2", "3", "4", "5"});
    // Current stands in the middle, so that lines on both sides of it have to be freed.
    GetLine(2);
    Clear();
    EXPECT_EQ(lineStore.head, nullptr);
    EXPECT_EQ(lineStore.current, nullptr);
    EXPECT_EQ(lineStore.lineCount, 0u);
    EXPECT_EQ(HeapTotalFree(), freeAtStart);
    Append({"again"});
    EXPECT_EQ(GetLine(1), "again");
}

}  // namespace
