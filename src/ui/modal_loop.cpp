/*
 * Runs a dialog's passes one after another until one of its steps answers true, closing the button
 * bookkeeping after each pass.
 */
#include "ui/modal_loop.h"

#include "ui/dialog_input.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"

namespace {

// One pass; true when a step ended the dialog.
bool RunPass(ModalFrame& frame, int& x, int& y, const ModalPass& pass) {
    ShowPointer();
    if (KeyAvailable() && pass.key(pass.dialog)) return true;
    if (pass.wheel) pass.wheel(pass.dialog);
    ReadPointer(PointerX(), PointerY());
    if (pass.beforeMove && pass.beforeMove(pass.dialog)) return true;
    if (MoveModalFrame(frame, x, y)) pass.moved(pass.dialog);
    return pass.widgets(pass.dialog);
}

}  // namespace

void RunModalLoop(ModalFrame& frame, int& x, int& y, const ModalPass& pass) {
    BeginButtonPasses();
    for (;;) {
        const bool ended = RunPass(frame, x, y, pass);
        // Comes before the return, so that the last pass too drops a click it did not look at.
        EndButtonPass();
        if (ended) return;
        EndModalPass();
    }
}
