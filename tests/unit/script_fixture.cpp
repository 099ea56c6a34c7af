#include "script_fixture.h"

// The trace goes to a file only when HALVANE_TRACE is set; tests read the
// lines by wrapping the headless observer.
static TraceObserver headlessObserver = nullptr;

static void Record(std::string_view line) {
    ScriptTest::traced().emplace_back(line);
    if (headlessObserver) headlessObserver(line);
}

void ScriptTest::TraceSetObserverChain() {
    headlessObserver = TraceCurrentObserver();
    TraceSetObserver(Record);
}
