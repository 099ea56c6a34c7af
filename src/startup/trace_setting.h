// The trace the HALVANE_TRACE setting names.
#pragma once

// Opens the trace named by HALVANE_TRACE for appending; nothing is written
// without it. A name that is no regular file or cannot be written is one
// warning on standard error, and no trace is kept. Once open, it stays.
void TraceStartup();
