// The start of a smoke program: the runner's own start-up steps up to a
// black graphics screen with the pointer attached.
#pragma once

#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "startup/backend_choice.h"
#include "startup/trace_setting.h"
#include "ui/graphics_mode.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"

inline void StartSmokeScreen() {
    PlatformSetBackend(ChosenBackend());
    HeapStartup();
    TraceStartup();
    CalibrateDelay();
    PointerStartup();
    if (!MousePresent()) FatalStop("Not detect mouse driver!", 4);
    FadeOut(0);
    StartGraphics();
    FadeOut(0);
    PointerAttach();
    SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
}
