#include "startup/trace_setting.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/setting_file.h"
#include "platform/trace.h"

void TraceStartup() {
    if (TraceStarted()) return;
    const char* path = std::getenv("HALVANE_TRACE");
    if (!path || !*path) return;
    std::string why;
    FILE* file = OpenSettingFile(path, SettingFileUse::Append, why);
    if (!file)
        std::fprintf(stderr, "HALVANE_TRACE=%s cannot be written (%s); no trace is kept\n", path,
                     why.c_str());
    TraceUseFile(file);
}
