// A small program for looking at the message boxes: over a main window it
// shows an information box, an error box with two lines of markup and a
// question box, then traces the answer and waits for Esc.
#include "platform/heap.h"
#include "platform/trace.h"
#include "smoke_start.h"
#include "ui/font.h"
#include "ui/graphics_mode.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"
#include "ui/window.h"

static void DrawScene() {
    FillBox(0, 0, 640, 480, 1);
    DrawWindow(20, 20, 600, 440, "Message boxes");
    DrawText(40, 50, 0, "Behind the boxes: every box must put this window back as it was.");
    for (int i = 0; i < 16; ++i)
        FillBox(40 + i * 35, 400, 30, 30, i);
}

int main() {
    StartSmokeScreen();
    HidePointer();
    DrawScene();
    FadeIn(1);
    TraceLine("smoke", "ready");

    ShowInformation("The working file has been saved.");
    ShowError(
        "\x01"
        "Can't read the working file!|\x02^Drive A: is not ready.");
    bool yes = AskYesNo("Overwrite the backup copy?|The old copy will be lost.");
    TraceLine("smoke", yes ? "yes" : "no");
    // The scene must be whole again; Esc ends.
    while (GetKey() != kKeyEsc) {
    }

    PointerShutdown();
    StopGraphics();
    TraceLine("exit", "0");
    return 0;
}
