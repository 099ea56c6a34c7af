// A small screen program for looking at the primitives, bevels, pointer
// shapes and fades. Keys 1 to 4 choose the pointer shape, a left click
// drops a marker, F to fade out and in, Esc ends.
#include <cstdio>
#include <string>

#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "smoke_start.h"
#include "ui/graphics_mode.h"
#include "ui/keyboard.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"

// The sizes are ones the smoke test reads pixels back from, so moving a shape means changing the
// test as well.
static void DrawScene() {
    FillBox(0, 0, 640, 480, 1);
    RaisedPanel(20, 20, 300, 200, 7);
    SunkenPanel(40, 40, 120, 60, 7);
    RaisedFrame(180, 40, 120, 60);
    SunkenFrame(182, 42, 116, 56);
    EtchedHLine(40, 120, 260);
    EtchedVLine(170, 130, 80);
    // A step of 18 for 16-wide swatches leaves gaps of two pixels; the last one, c = 15, starts at
    // 340 + 270 = 610.
    for (int c = 0; c < 16; ++c)
        FillBox(340 + c * 18, 20, 16, 16, c);
    DrawRect(340, 50, 627, 120, 15);
    DrawLine(340, 50, 627, 120, 14);
    DrawLine(340, 120, 627, 50, 12);
    RaisedPanel(20, 240, 600, 220, 7);
    RaisedPanel(40, 260, 100, 30, 3);
}

int main() {
    // The start ends with the screen faded out, so the scene is drawn in the dark and FadeIn
    // brings it up whole. "ready" is traced after that, and the test's script awaits it before it
    // sends input.
    StartSmokeScreen();
    DrawScene();
    SetPointerShape(PointerFinger);
    FadeIn(1);
    TraceLine("smoke", "ready");
    bool wasDown = false;
    for (;;) {
        ShowPointer();
        if (KeyAvailable()) {
            uint8_t key = GetKey();
            // A first byte of 0 marks an extended key whose code is the next byte: Left gives 0,
            // then 75. Both must be taken in the same pass, or the 75 would be read as a plain
            // key.
            if (key == 0) {
                TraceLine("smoke", "extended " + std::to_string(GetKey()));
            } else if (key == kKeyEsc) {
                break;
            } else if (key >= '1' && key <= '4') {
                // Shapes count from 0 but the trace names the key, so '3' sets shape 2 and traces
                // "shape 3".
                SetPointerShape(uint8_t(key - '1'));
                TraceLine("smoke", std::string("shape ") + char(key));
            } else if (key == 'f' || key == 'F') {
                FadeOut(1);
                FadeIn(1);
                TraceLine("smoke", "faded");
            } else {
                TraceLine("smoke", "key " + std::to_string(key));
            }
        }
        int x = 0, y = 0;
        ReadPointer(x, y);
        bool down = LeftButtonDown();
        // Only the change from up to down counts, so a held button leaves one marker and one trace
        // line.
        if (down && !wasDown) {
            // The pointer is taken off before the marker is painted under it; ShowPointer at the
            // top of the next pass brings it back.
            HidePointer();
            FillBox(x - 2, y - 2, 5, 5, 14);
            TraceLine("smoke", "click " + std::to_string(x) + " " + std::to_string(y));
        }
        wasDown = down;
    }
    PointerShutdown();
    StopGraphics();
    TraceLine("exit", "0");
    return 0;
}
