/*
 * Opens the file named by an environment variable for appending and makes it the trace's output,
 * leaving a trace that has already started as it is.
 */
#include "startup/trace_setting.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/setting_file.h"
#include "platform/error_line.h"
#include "platform/trace.h"

void TraceStartup() {
    if (TraceStarted()) return;
    const char* path = std::getenv("HALVANE_TRACE");
    if (!path || !*path) return;
    std::string why;
    FILE* file = OpenSettingFile(path, SettingFileUse::Append, why);
    if (!file)
        ErrorLine({"HALVANE_TRACE=", path, " cannot be written (", why, "); no trace is kept"});
    TraceUseFile(file);
}
