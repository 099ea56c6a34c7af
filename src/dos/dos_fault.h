// A seam for tests: makes the nth file operation of a kind fail with a
// chosen host error, so that every failure point of a change can be tried,
// or ends the run at once at the nth operation of any kind, as a kill
// would, so that every point a run can be cut off at can be tried.
// Nothing is armed unless a test arms it; the counts run either way.
#pragma once

#include <cstdint>

enum class DosOperation : uint8_t {
    Open,
    Read,
    Write,
    Seek,
    Truncate,
    Rename,
    Flush,
    Close,
    Erase
};
constexpr int kDosOperationKinds = 9;

enum class DosFault : uint8_t { NoSpace, IoError, AccessDenied };

// Arms one failure: the nth operation of the kind from now on (1 = the
// next one) fails with the fault's error. A failing write with NoSpace
// writes the first half of its bytes first, as a full disk does.
void DosFailNth(DosOperation operation, uint32_t nth, DosFault fault);
// Arms an action instead: just before the nth operation of the kind from
// now on, action runs (a file moved or swept by another program in the
// middle of a change), and the operation goes on.
void DosActAtNth(DosOperation operation, uint32_t nth, void (*action)());
// Disarms every failure and action and starts the counts from 0.
void DosClearFaults();
// Operations of the kind since the last clear.
uint32_t DosOperationCount(DosOperation operation);

// The setting that ends a run at once (std::_Exit with kDosStoppedExit,
// nothing flushed or removed) just before its nth file operation of any
// kind, counted from the first file opened for writing (the game file;
// what comes before changes no file of the player's): for the tests that
// stop a run at every point. Read once, at the first operation.
constexpr const char* kDosStopSetting = "HALVANE_STOP_AT_OPERATION";
constexpr int kDosStoppedExit = 86;

// For the file services: the stop's count begins here, when it has not
// begun yet.
void DosStartStopCount();

// For the file services: counts one operation; true (errno set) when it is
// the one armed to fail. fault gets the armed fault.
bool DosFaultHere(DosOperation operation, DosFault* fault = nullptr);
