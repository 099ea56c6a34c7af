// The trace file (HALVANE_TRACE): one line per user-visible event.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The trace file, opened for appending by the start-up (which reads the
// setting); nullptr keeps no trace. The trace owns the file from now on.
void TraceUseFile(FILE* file);
bool TraceStarted();
void TraceShutdown();
// Appends "kind: text" as one line. The text is in the program's character
// set: bytes 128 to 255 are written as UTF-8 letters, bytes below 32 as \xNN.
void TraceLine(std::string_view kind, std::string_view text);
// The same text conversion, for callers that build lines themselves.
std::string TraceText(std::string_view text);
// Observers of written lines (the headless backend's await).
using TraceObserver = void (*)(std::string_view line);
void TraceSetObserver(TraceObserver observer);
TraceObserver TraceCurrentObserver();
