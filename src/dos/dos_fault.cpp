/*
 * Counts file operations by kind and lets a test make one of them fail or run an action first. The
 * file services call DosFaultHere before their host call; arming stores the count at which it
 * fires. All of it is one unguarded global state, with one armed entry for each kind.
 */
#include "dos/dos_fault.h"

#include <array>
#include <cerrno>
#include <cstddef>

namespace {

struct Armed {
    uint32_t nth = 0;  // 0: nothing armed
    DosFault fault = DosFault::IoError;
    void (*action)() = nullptr;  // runs instead of the failure
};

struct {
    std::array<uint32_t, kDosOperationKinds> counts = {};
    std::array<Armed, kDosOperationKinds> armed = {};
} faults;

int ErrorOf(DosFault fault) {
    switch (fault) {
        case DosFault::NoSpace:
            return ENOSPC;
        case DosFault::AccessDenied:
            return EACCES;
        default:
            return EIO;
    }
}

}  // namespace

void DosFailNth(DosOperation operation, uint32_t nth, DosFault fault) {
    const auto kind = static_cast<size_t>(operation);
    // Stored as an absolute count: after 5 operations, nth 2 fires at the 7th. Arming again
    // replaces the kind's earlier entry, its action included.
    faults.armed[kind] = {faults.counts[kind] + nth, fault};
}

void DosRunAtNth(DosOperation operation, uint32_t nth, void (*action)()) {
    const auto kind = static_cast<size_t>(operation);
    faults.armed[kind] = {faults.counts[kind] + nth, DosFault::IoError, action};
}

void DosClearFaults() {
    faults = {};
}

uint32_t DosOperationCount(DosOperation operation) {
    return faults.counts[static_cast<size_t>(operation)];
}

bool DosFaultHere(DosOperation operation, DosFault* fault) {
    const auto kind = static_cast<size_t>(operation);
    const uint32_t count = ++faults.counts[kind];
    const Armed& armed = faults.armed[kind];
    // Equality makes an entry fire once; later counts have passed it.
    if (armed.nth == 0 || count != armed.nth) return false;
    if (armed.action) {
        armed.action();
        return false;
    }
    if (fault) *fault = armed.fault;
    errno = ErrorOf(armed.fault);
    return true;
}
