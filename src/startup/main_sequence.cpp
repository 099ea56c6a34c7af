#include "startup/main_sequence.h"

#include <cstdlib>
#include <string>

#include "dos/dos_path.h"
#include "dos/dos_process.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "script/interpreter.h"
#include "startup/backend_choice.h"
#include "startup/run_packaged_script.h"
#include "startup/trace_setting.h"
#include "ui/graphics_mode.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/timer.h"

// The window was closed or a stop signal came: the script ends as if it
// had ended by itself, and a program it started ends with it.
static void QuitFromWindow() {
    DosStopRunningProgram();
    AbandonScript();
    EndProgram();
}

// The run is cut off (headless input exhausted): leave no files behind.
static void AbortCleanup() {
    DosStopRunningProgram();
    AbandonScript();
}

void EndProgram() {
    DosPathsDropListings();
    HostSetQuitHandler(nullptr);
    PointerShutdown();
    StopGraphics();
    FadeOut(0);
    HostWriteStandardOutput("\n" + std::string(kFarewell) + "\n");
    FadeIn(1);
    TraceLine("exit", "0");
    TraceShutdown();
    std::exit(0);
}

int RunMainSequence(const std::string& exePath) {
    HostGuardStandardStreams();
    PlatformSetBackend(ChosenBackend());
    HeapStartup();
    TraceStartup();
    CalibrateDelay();
    PointerStartup();
    HostWriteStandardOutput((TextCursorColumn() > 1 ? "\n" : "") + std::string(kBanner) + "\n");
    if (!MousePresent()) FatalStop("Not detect mouse driver!", 4);
    FadeOut(0);
    StartGraphics();
    HostSetQuitHandler(QuitFromWindow);
    HostSetAbortHandler(AbortCleanup);
    HostWatchStopSignals();
    FadeOut(0);
    PointerAttach();
    SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
    RunPackagedScript(exePath);
    EndProgram();
}
