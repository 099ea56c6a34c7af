// The trace file (HALVANE_TRACE): one line per user-visible event.
#pragma once

#include <string>
#include <string_view>

// Opens the trace named by HALVANE_TRACE; nothing is written without it.
// One that is no regular file or cannot be opened for appending is warned
// about on standard error, and no trace is kept.
void TraceStartup();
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
