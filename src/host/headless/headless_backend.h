// The headless backend: frame buffer only, a virtual clock, and input from
// an event script.
#pragma once

#include <string_view>

#include "platform/backend.h"

const Backend& HeadlessBackend();

// Replaces the events to come with the script's (tests use this instead of
// HALVANE_INPUT). Returns false on a line that cannot be read.
bool HeadlessLoadEvents(std::string_view script);
// True when every event has been applied.
bool HeadlessEventsDone();
