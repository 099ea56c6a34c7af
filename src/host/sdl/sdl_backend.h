// The window backend: an SDL window, with SDL loaded when it opens.
#pragma once

#include "platform/backend.h"

const Backend& SdlBackend();
