#include "dos/dos_fault.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "host/host_environment.h"

namespace {

struct Armed {
    uint32_t nth = 0;  // 0: nothing armed
    DosFault fault = DosFault::IoError;
    void (*action)() = nullptr;  // set: runs instead of the failure
};

struct {
    std::array<uint32_t, kDosOperationKinds> counts = {};
    std::array<Armed, kDosOperationKinds> armed = {};
    // The stop: every operation of the run counted in one sequence.
    bool stopRead = false;
    uint64_t stopAt = 0;  // 0: no stop
    bool counting = false;
    uint64_t operations = 0;
} faults;

// Ends the run before the operation the stop setting names.
void StopWhenDue() {
    if (!faults.stopRead) {
        faults.stopRead = true;
        std::string value;
        if (HostGetEnv(kDosStopSetting, value))
            faults.stopAt = std::strtoull(value.c_str(), nullptr, 10);
    }
    if (faults.counting && faults.stopAt != 0 && ++faults.operations == faults.stopAt)
        std::_Exit(kDosStoppedExit);
}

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
    faults.armed[kind] = {faults.counts[kind] + nth, fault};
}

void DosActAtNth(DosOperation operation, uint32_t nth, void (*action)()) {
    const auto kind = static_cast<size_t>(operation);
    faults.armed[kind] = {faults.counts[kind] + nth, DosFault::IoError, action};
}

void DosStartStopCount() {
    faults.counting = true;
}

void DosClearFaults() {
    faults.counts = {};
    faults.armed = {};
}

uint32_t DosOperationCount(DosOperation operation) {
    return faults.counts[static_cast<size_t>(operation)];
}

bool DosFaultHere(DosOperation operation, DosFault* fault) {
    StopWhenDue();
    const auto kind = static_cast<size_t>(operation);
    const uint32_t count = ++faults.counts[kind];
    const Armed& armed = faults.armed[kind];
    if (armed.nth == 0 || count != armed.nth) return false;
    if (armed.action) {
        armed.action();
        return false;
    }
    if (fault) *fault = armed.fault;
    errno = ErrorOf(armed.fault);
    return true;
}
