// A seam for tests: makes the nth file operation of a kind fail with a
// chosen host error, so that every failure point of a change can be tried.
// Nothing is armed unless a test arms it; the counts run either way.
#pragma once

#include <cstdint>

enum class DosOperation : uint8_t { Open, Read, Write, Seek, Truncate, Rename, Flush, Close };
constexpr int kDosOperationKinds = 8;

enum class DosFault : uint8_t { NoSpace, IoError, AccessDenied };

// Arms one failure: the nth operation of the kind from now on (1 = the
// next one) fails with the fault's error. A failing write with NoSpace
// writes the first half of its bytes first, as a full disk does.
void DosFailNth(DosOperation operation, uint32_t nth, DosFault fault);
// Arms an action instead: at the nth operation of the kind from now on
// the action runs before the operation, which then goes on (a file made
// shorter between two reads).
void DosRunAtNth(DosOperation operation, uint32_t nth, void (*action)());
// Disarms every failure and starts the counts from 0.
void DosClearFaults();
// Operations of the kind since the last clear.
uint32_t DosOperationCount(DosOperation operation);

// For the file services: counts one operation; true (errno set) when it is
// the one armed to fail. fault gets the armed fault.
bool DosFaultHere(DosOperation operation, DosFault* fault = nullptr);
