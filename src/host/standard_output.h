// The runner's own lines on standard output: the banner, the farewell and
// a fatal stop's message.
#pragma once

#include <string_view>

// Gives each standard stream that the run was started without (POSIX: a
// closed descriptor 0, 1 or 2) the null device, so that no file the run
// opens takes its number and gets the lines meant for it.
void HostGuardStandardStreams();
// Writes text to standard output at once. When nobody reads it any more
// (a pipe whose reader has gone) the write fails and nothing else happens:
// the run goes on to its own end.
void HostWriteStandardOutput(std::string_view text);
