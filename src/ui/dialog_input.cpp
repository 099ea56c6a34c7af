/*
 * Keeps the one pointer position that dialog loops write and read through references, and discards
 * pending input before waiting for released buttons.
 */
#include "ui/dialog_input.h"

#include "ui/keyboard.h"
#include "ui/pointer.h"

static struct {
    int pointerX = 0;
    int pointerY = 0;
} dialogInput = {};

int& PointerX() {
    return dialogInput.pointerX;
}
int& PointerY() {
    return dialogInput.pointerY;
}

void WaitInputIdle() {
    while (KeyAvailable())
        GetKey();
    TakeWheel();
    while (LeftButtonDown() || RightButtonDown()) {
    }
}
