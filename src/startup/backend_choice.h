// Which backend the run opens: the one HALVANE_VIDEO names.
#pragma once

#include "platform/backend.h"

// The headless backend for "headless", else the window's; another value
// than "sdl" is warned about on standard error.
const Backend& ChosenBackend();
