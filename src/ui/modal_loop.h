// The loop every modal dialog runs between opening its frame and closing
// it. Each pass: the pointer shown, one waiting key, the wheel, the pointer
// read, the widgets a dialog looks at before the title-bar move, the move,
// the other widgets, and the hand wherever no widget claimed the pointer.
// The dialog gives only its own steps; the loop keeps their order. A
// click is seen by the pass that looks at its button or dropped when that
// pass ends; clicks from before the loop are not the dialog's.
#pragma once

#include "ui/modal_frame.h"

// A dialog's steps, each handed the dialog's own state record. A step
// that answers true ends the dialog at once: the rest of that pass is left
// out, the hand at its end too.
struct ModalPass {
    void* dialog;
    // One waiting key.
    bool (*key)(void* dialog);
    // The wheel notches turned since the last look, before the pointer is
    // read; null for a dialog that takes none.
    void (*wheel)(void* dialog);
    // The widgets looked at before the move; null for none.
    bool (*beforeMove)(void* dialog);
    // Draws the window again where the move left it.
    void (*moved)(void* dialog);
    // The widgets after the move.
    bool (*widgets)(void* dialog);
};

// Runs passes until a step ends the dialog. The title-bar move drags the
// window of frame from (x, y) to its new corner.
void RunModalLoop(ModalFrame& frame, int& x, int& y, const ModalPass& pass);
