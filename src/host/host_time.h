// The host's clock rules.
#pragma once

#include <ctime>

// A host time as local time.
bool HostLocalTime(time_t hostTime, struct tm& local);
