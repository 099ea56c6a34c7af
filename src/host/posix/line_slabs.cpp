#include "host/line_slabs.h"

#include <sys/mman.h>

#include <cstdlib>

uint8_t* NewSlab(size_t size) {
    void* slab = std::aligned_alloc(size, size);
    if (slab && size == kSlabSize) madvise(slab, size, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(slab);
}

void FreeSlab(uint8_t* slab) {
    std::free(slab);
}
