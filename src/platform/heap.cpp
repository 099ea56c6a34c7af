/*
 * Counts bytes against a budget, whether they are allocated here or only charged by the caller.
 * Both ways share one count, so the size given back must equal the size taken.
 */
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>

static struct {
    uint32_t budget = kDefaultHeapBudget;
    uint32_t taken = 0;
} heap = {};

void HeapStartup() {
    heap.budget = kDefaultHeapBudget;
    if (const char* text = std::getenv("HALVANE_HEAP"); text && *text) {
        char* end = nullptr;
        unsigned long long value = std::strtoull(text, &end, 10);
        // Text with a tail, such as 8M, leaves the default; larger values stop at the 32-bit
        // limit.
        if (end && *end == '\0')
            heap.budget = value > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(value);
    }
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
