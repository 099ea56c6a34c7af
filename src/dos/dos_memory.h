// The program's memory as the rest of the system asks about it.
#pragma once

#include <cstdint>

// Gives back or takes back the memory above the heap around a program run;
// the host has nothing to do, so it always succeeds.
bool DosResizeMemory(uint32_t newEnd);
// The heap budget's free figures (platform/heap.h).
uint32_t DosLargestFreeBlock();
uint32_t DosTotalFreeMemory();
