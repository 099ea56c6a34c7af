#include "ui/modal_loop.h"

#include "ui/dialog_input.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"

void RunModalLoop(ModalFrame& frame, int& x, int& y, const ModalPass& pass) {
    for (;;) {
        ShowPointer();
        if (KeyAvailable() && pass.key(pass.dialog)) return;
        if (pass.wheel) pass.wheel(pass.dialog);
        ReadPointer(PointerX(), PointerY());
        if (pass.beforeMove && pass.beforeMove(pass.dialog)) return;
        if (MoveModalFrame(frame, x, y)) pass.moved(pass.dialog);
        if (pass.widgets(pass.dialog)) return;
        EndModalPass();
    }
}
