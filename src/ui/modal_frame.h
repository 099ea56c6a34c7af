// The frame every modal dialog opens and closes with: the pointer hidden,
// no button left pressed, and the screen under the window kept while it is
// open and put back when it closes. The passes in between are the modal
// loop's (ui/modal_loop.h). What a dialog does between the steps (its
// drawing, its idle waits, its trace lines) stays with the dialog.
#pragma once

#include "platform/heap.h"

// How the screen under the window is kept: in one area, or, for a window
// too tall for one area of at most 65535 bytes, in an upper and a lower
// half.
enum class FrameKeep { Whole, Halves };

struct ModalFrame {
    int w = 0, h = 0;
    FrameKeep keep = FrameKeep::Whole;
    HeapBlock upper;  // the whole area, or the upper half
    HeapBlock lower;  // the lower half; empty for a whole area
};

// Hides the pointer and clears the pressed button, as every dialog starts.
void BeginModal();
// Keeps the screen under the window x to x + w, y to y + h. False, with
// nothing kept, when the window is not wholly on the screen, its area is
// empty or too large for one kept area, or the free memory is short.
bool KeepModalArea(ModalFrame& frame, int x, int y, int w, int h,
                   FrameKeep keep = FrameKeep::Whole);
// BeginModal, then KeepModalArea.
bool OpenModalFrame(ModalFrame& frame, int x, int y, int w, int h,
                    FrameKeep keep = FrameKeep::Whole);

// A pass's drag by the title bar; true when the window moved to the new
// (x, y), where the caller draws it again.
bool MoveModalFrame(ModalFrame& frame, int& x, int& y);
// The end of a pass: the hand wherever no widget claimed the pointer.
void EndModalPass();

// Hides the pointer, puts the kept screen back with the window at (x, y),
// gives the blocks back and clears the pressed button. Nothing happens to
// the screen for a frame that keeps nothing.
void CloseModalFrame(ModalFrame& frame, int x, int y);
