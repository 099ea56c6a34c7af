// The screen under the main window, kept in a temporary file while the
// script runs so that its memory is free for the script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/heap.h"

// "KAV$$$$$.SWP" in the TEMP directory.
std::string SwapFileName();
// Writes the area to the swap file and gives the buffer back; on any
// failure the file is gone and the area stays in memory.
void SwapOutArea(HeapBlock& area);
// Reads the area back into a new buffer of size bytes and deletes the
// file; false (file deleted too) when that fails.
bool SwapInArea(uint32_t size, HeapBlock& area);
bool AreaInSwapFile();
// Deletes a swap file left by this run (the program is ending abruptly).
void DiscardSwapFile();
