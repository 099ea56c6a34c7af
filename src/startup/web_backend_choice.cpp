// The runner for browsers (make web) builds this file instead of
// backend_choice.cpp: the page is the window, and closing its tab asks
// first only while a changed record would be lost.
#include "host/web/web_backend.h"
#include "record_editor/record_editor_state.h"
#include "startup/backend_choice.h"

const Backend& ChosenBackend() {
    WebSetUnsavedCheck([] { return RecordEditorFlags().changed; });
    return WebBackend();
}
