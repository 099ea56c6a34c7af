#include "host/line_slabs.h"

#include <windows.h>

// Reserved and committed at once; Windows backs the pages only when they
// are first written, so an unused rest costs nothing.
uint8_t* NewSlab(size_t size) {
    return static_cast<uint8_t*>(
        VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void FreeSlab(uint8_t* slab) {
    VirtualFree(slab, 0, MEM_RELEASE);
}
