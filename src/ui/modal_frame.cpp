/*
 * Keeps the screen under a window and puts it back, with the state held in the caller's
 * ModalFrame. The area must be kept before the window is drawn, and closing needs the corner the
 * window has by then, not the one it opened at.
 */
#include "ui/modal_frame.h"

#include "ui/button.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

// The far corner is inclusive: with a largest column of 639, x 400 and w 239 just fit.
bool OnScreen(int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && x + w <= ScreenMaxX() && y + h <= ScreenMaxY();
}

}  // namespace

void BeginModal() {
    HidePointer();
    PressedButtonId() = 0;
}

bool KeepModalArea(ModalFrame& frame, int x, int y, int w, int h, FrameKeep keep) {
    // Emptied first, so a false return leaves nothing kept even in a frame used before.
    frame.upper.Release();
    frame.lower.Release();
    frame.w = w;
    frame.h = h;
    frame.keep = keep;
    if (!OnScreen(x, y, w, h)) return false;
    if (keep == FrameKeep::Whole) {
        const uint16_t size = AreaSize(x, y, x + w, y + h);
        if (size == 0 || size > HeapLargestFree()) return false;
        frame.upper = HeapBlock(size);
        if (!frame.upper) return false;
        SaveArea(x, y, x + w, y + h, frame.upper.data());
        return true;
    }
    // Both halves take the size of the upper one, which has the extra row.
    const uint16_t size = AreaSize(x, y, x + w, y + h / 2 + 1);
    if (size != 0 && size <= HeapLargestFree()) frame.upper = HeapBlock(size);
    // The free memory is asked for again, because the first block has changed it.
    if (frame.upper && size <= HeapLargestFree()) frame.lower = HeapBlock(size);
    if (!frame.upper || !frame.lower) {
        frame.upper.Release();
        frame.lower.Release();
        return false;
    }
    SaveArea(x, y, x + w, y + h / 2 + 1, frame.upper.data());
    // The halves overlap: for h 300 the upper one covers y to y + 151, the lower one y + 150 to y
    // + 300.
    SaveArea(x, y + h / 2, x + w, y + h, frame.lower.data());
    return true;
}

bool OpenModalFrame(ModalFrame& frame, int x, int y, int w, int h, FrameKeep keep) {
    BeginModal();
    return KeepModalArea(frame, x, y, w, h, keep);
}

bool MoveModalFrame(ModalFrame& frame, int& x, int& y) {
    if (frame.keep == FrameKeep::Halves)
        return MoveSplitWindowByTitle(x, y, frame.w, frame.h, frame.upper.data(),
                                      frame.lower.data());
    return MoveWindowByTitle(x, y, frame.w, frame.h, frame.upper.data());
}

void EndModalPass() {
    if (PointerUnclaimed()) SetPointerShape(PointerHand);
}

void CloseModalFrame(ModalFrame& frame, int x, int y) {
    // Must come first; hidden later, the pointer would put its old background over the restored
    // screen.
    HidePointer();
    if (frame.keep == FrameKeep::Halves && frame.lower) {
        RestoreArea(x, y + frame.h / 2, frame.lower.data());
        RestoreArea(x, y, frame.upper.data());
    } else if (frame.upper) {
        RestoreArea(x, y, frame.upper.data());
    }
    frame.lower.Release();
    frame.upper.Release();
    PressedButtonId() = 0;
}
