/*
 * Shows how far a search has come in a small window over the screen. Opening saves the pixels
 * beneath before drawing, and the destructor puts them back. The caller sets fileSize, since
 * opening leaves it alone.
 */
#include "commands/find_progress.h"

#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr int kLeft = 155, kTop = 215, kRight = 485, kBottom = 265;
constexpr int kWidth = 329, kHeight = 50;
constexpr int kBarX = 170, kBarY = 247, kBarHeight = 7, kBarColour = 4;
constexpr uint64_t kBarFull = 300;

}  // namespace

SearchProgress::~SearchProgress() {
    // The area is empty when opening failed, so nothing is restored then.
    if (area) RestoreArea(kLeft, kTop, area.data());
}

bool OpenSearchProgress(SearchProgress& progress) {
    // The hourglass while a file is read; the pointer itself stays hidden
    // until the search ends or asks its question.
    SetPointerShape(PointerWait);
    HidePointer();
    const uint16_t size = AreaSize(kLeft, kTop, kRight, kBottom);
    if (size == 0 || HeapLargestFree() < size) return false;
    progress.area = HeapBlock(size);
    if (!progress.area) return false;
    SaveArea(kLeft, kTop, kRight, kBottom, progress.area.data());
    DrawWindow(kLeft, kTop, kWidth, kHeight, "Searching. Please wait...");
    RaisedFrame(167, 245, 305, 10);
    progress.barWidth = -1;
    return true;
}

int SearchBarWidth(uint32_t p, uint32_t size) {
    if (size == 0) return static_cast<int>(kBarFull);
    // Halves go up: (2 * p * 300 + size) div (2 * size).
    return static_cast<int>((uint64_t{p} * 2 * kBarFull + size) / (uint64_t{size} * 2));
}

void ShowSearchProgress(SearchProgress& progress, uint32_t p) {
    const int width = SearchBarWidth(p, progress.fileSize);
    // The initial -1 matches no width, so the first call always draws.
    if (width == progress.barWidth) return;
    FillBox(kBarX, kBarY, width, kBarHeight, kBarColour);
    progress.barWidth = width;
}
