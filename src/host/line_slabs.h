// The memory the line store carves its nodes from, in slabs of the host's
// own kind.
#pragma once

#include <cstddef>
#include <cstdint>

// The large slab's size: 2 MiB on a 2 MiB boundary, which the host may back
// with one huge page.
constexpr size_t kSlabSize = size_t(2) << 20;

// A slab of size bytes aligned to its size; nullptr when there is no
// memory.
uint8_t* NewSlab(size_t size);
void FreeSlab(uint8_t* slab);
