// The browser backend: the frame drawn on the page's canvas, input from
// the page, and every wait a yield to the page (the runner is built with
// ASYNCIFY). With HALVANE_INPUT set it plays the event script on the
// headless backend's virtual clock, drawing as it goes.
#pragma once

#include "platform/backend.h"

const Backend& WebBackend();

// Whether an edit would be lost if the run ended now (a changed record):
// the start-up hands it in, so that closing the tab asks only then.
using UnsavedCheck = bool (*)();
void WebSetUnsavedCheck(UnsavedCheck check);
