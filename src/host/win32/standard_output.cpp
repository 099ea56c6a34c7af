#include "host/standard_output.h"

#include <cstdio>

// The C runtime keeps descriptors 0 to 2 for the standard streams even in a
// run started without them, so no file the run opens takes their number.
void HostGuardStandardStreams() {}

// Through the C runtime, which ends each line with CR LF. A pipe whose
// reader has gone fails the write; Windows sends no signal for it.
void HostWriteStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
