// The screen for fuzz targets whose reader shows its failures in a box: the
// headless backend, with an Enter waiting for each error box.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "ui/pointer.h"
#include "ui/screen.h"

namespace fuzz {

inline int& ErrorBoxes() {
    static int count = 0;
    return count;
}

inline TraceObserver& HeadlessObserver() {
    static TraceObserver observer = nullptr;
    return observer;
}

inline void CountBoxes(std::string_view line) {
    if (line.rfind("box Error", 0) == 0) ++ErrorBoxes();
    if (HeadlessObserver()) HeadlessObserver()(line);
}

inline void StartHeadless() {
    unsetenv("HALVANE_INPUT");
    unsetenv("HALVANE_TRACE");
    HeapSetBudget(kDefaultHeapBudget);
    if (!PlatformStartWith(HeadlessBackend())) std::abort();
    PointerStartup();
    PointerAttach();
    SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
    HeadlessObserver() = TraceCurrentObserver();
    TraceSetObserver(CountBoxes);
}

// One error box may open during the next call; it is answered with Enter.
inline void AnswerOneBox() {
    ErrorBoxes() = 0;
    if (!HeadlessLoadEvents("await box Error\nkey Enter\n")) std::abort();
}

// A fresh directory of the target's own.
inline std::string MakeFuzzDirectory(const char* name) {
    std::string pattern = std::string("/tmp/halvane-fuzz-") + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

}  // namespace fuzz
