#include "platform/heap.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/error_line.h"

static struct {
    uint32_t budget = kDefaultHeapBudget;
    uint32_t taken = 0;
} heap = {};

// Decimal digits only: a sign, a blank, a unit or a number past the
// budget's range is no size.
static bool BudgetFromText(std::string_view text, uint32_t& budget) {
    uint32_t value = 0;
    auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size()) return false;
    budget = value;
    return true;
}

void HeapStartup() {
    heap.budget = kDefaultHeapBudget;
    const char* text = std::getenv("HALVANE_HEAP");
    if (!text || !*text) return;
    if (!BudgetFromText(text, heap.budget))
        ErrorLine({"HALVANE_HEAP=", text, " is not a number of bytes from 0 to ",
                   std::to_string(UINT32_MAX), "; using ", std::to_string(kDefaultHeapBudget)});
}

void HeapSetBudget(uint32_t bytes) {
    heap.budget = bytes;
}

uint32_t HeapTotalFree() {
    // The budget can be set below what is taken, and the difference would then wrap.
    return heap.taken >= heap.budget ? 0 : heap.budget - heap.taken;
}

// One contiguous budget: the largest free block is all that is free.
uint32_t HeapLargestFree() {
    return HeapTotalFree();
}

void* HeapTake(uint32_t size) {
    if (size > HeapLargestFree()) return nullptr;
    // A size of 0 still gives a real block, counted as 0 bytes.
    void* block = std::calloc(1, size ? size : 1);
    if (!block) return nullptr;
    heap.taken += size;
    return block;
}

void HeapGive(void* block, uint32_t size) {
    if (!block) return;
    std::free(block);
    heap.taken = size > heap.taken ? 0 : heap.taken - size;
}

bool HeapCharge(uint32_t size) {
    if (size > HeapLargestFree()) return false;
    heap.taken += size;
    return true;
}

void HeapRefund(uint32_t size) {
    heap.taken = size > heap.taken ? 0 : heap.taken - size;
}
