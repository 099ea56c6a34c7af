/*
 * Answers memory questions from the heap's figures; resizing ignores its argument.
 */
#include "dos/dos_memory.h"

#include "platform/heap.h"

bool DosResizeMemory(uint32_t /*newEnd*/) {
    return true;
}

uint32_t DosLargestFreeBlock() {
    return HeapLargestFree();
}

uint32_t DosTotalFreeMemory() {
    return HeapTotalFree();
}
