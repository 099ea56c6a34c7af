#include "ui/graphics_mode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/standard_output.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/trace.h"

namespace {

constexpr uint32_t kTextScreenBytes = 4000;

}  // namespace

static struct {
    HeapBlock textScreen;  // the kept 80 x 25 text screen
} graphics = {};

// The terminal keeps its own text; the banner starts at a line's start.
uint8_t TextCursorColumn() {
    return 1;
}

void StartGraphics() {
    // The processor check cannot fail on this host.
    if (!PlatformStarted() && !PlatformStart()) FatalStop("Not detect VGA card!", 3);
    if (HeapLargestFree() < kTextScreenBytes) {
        PlatformStop();
        FatalStop("Insufficient memory to memorize start parameters!", 1);
    }
    graphics.textScreen = HeapBlock(kTextScreenBytes);
    ResetPalette();
    ClearFrame();
}

void StopGraphics() {
    graphics.textScreen.Release();
    PlatformStop();
}

void FatalStop(std::string_view message, uint8_t code) {
    HostWriteStandardOutput("\nError running program nr: " + std::to_string(code) +
                            "\nInfo: " + std::string(message) + "\n");
    TraceLine("fatal", message);
    TraceLine("exit", std::to_string(code));
    std::exit(code);
}
