// The window shown while the working file is searched: its title and a bar
// that fills towards the file's end.
#pragma once

#include <cstdint>

#include "platform/heap.h"

struct SearchProgress {
    HeapBlock area;         // the screen under the window while it is shown
    uint32_t fileSize = 0;  // the offset at which the bar is full
    int barWidth = -1;      // the width filled last; -1 before the first fill
    SearchProgress() = default;
    SearchProgress(const SearchProgress&) = delete;
    SearchProgress& operator=(const SearchProgress&) = delete;
    // Puts the kept screen back, however the search ends.
    ~SearchProgress();
};

// Hides the pointer, keeps the screen under the window and draws the
// window with its empty bar frame. False, with nothing drawn, when there is
// no memory for the kept screen.
bool OpenSearchProgress(SearchProgress& progress);
// The bar for file offset p out of fileSize, 300 pixels when full; drawn
// only when its width differs from the last one drawn.
void ShowSearchProgress(SearchProgress& progress, uint32_t p);
// The bar width for offset p of a file of size bytes: p * 300 / size to the
// nearest whole pixel.
int SearchBarWidth(uint32_t p, uint32_t size);
