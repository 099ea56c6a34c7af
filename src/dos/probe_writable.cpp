#include "dos/probe_writable.h"

#include <string>

#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_name.h"
#include "host/host_file.h"

namespace {

enum class Nameless : uint8_t { Writable, NotWritable, Unsure };

// Whether a nameless file can be made in the current directory and is gone
// again (on Windows a file erased when its handle closes, which the host
// does also for a run that is killed); unsure when the host cannot make
// such files there.
Nameless ProbeNameless() {
    std::string folder;
    if (!ResolveDosPath(DosCurrentDirectory(), folder)) return Nameless::NotWritable;
    if (DosFaultHere(DosOperation::Open)) return Nameless::NotWritable;
    for (int attempt = 0; attempt < 100; ++attempt) {
        switch (HostTryNameless(folder, FreshOwnName())) {
            case HostNameless::Made:
                return Nameless::Writable;
            case HostNameless::Refused:
                return Nameless::NotWritable;
            case HostNameless::Unsupported:
                return Nameless::Unsure;
            case HostNameless::Taken:
                break;
        }
    }
    return Nameless::Unsure;
}

bool Exists(const std::string& name) {
    uint8_t attributes = 0;
    return DosGetAttributes(name, attributes);
}

bool ProbeWith(const std::string& name) {
    DosFile probe;
    if (!DosCreateNew(name, probe)) return false;
    if (!DosClose(probe)) {
        DosErase(name);
        return false;
    }
    return DosErase(name);
}

}  // namespace

// A file of the probe's name that is already there belongs to someone (it
// may even be the game file): it is never replaced or erased. A read-only
// file or a directory of that name fails the probe as a create over it
// would. The probe itself is a nameless file where the host has them, so
// that a run cut off in the middle leaves nothing; elsewhere a free name
// of the probe's kind is made and erased.
bool ProbeWritable() {
    const std::string name = "KAV.TMP";
    uint8_t attributes = 0;
    if (DosGetAttributes(name, attributes) && (attributes & (kDosReadOnly | kDosDirectory)))
        return false;
    const Nameless nameless = ProbeNameless();
    if (nameless != Nameless::Unsure) return nameless == Nameless::Writable;
    if (!Exists(name)) return ProbeWith(name);
    for (int n = 0; n < 1000; ++n) {
        const std::string other = "KAV" + std::to_string(n) + ".TMP";
        if (!Exists(other)) return ProbeWith(other);
    }
    return false;
}
