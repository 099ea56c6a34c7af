#include "dos/probe_writable.h"

#include <string>

#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_name_match.h"
#include "dos/dos_path.h"
#include "dos/own_name.h"
#include "host/host_file.h"
#include "host/host_path.h"

namespace {

enum class Nameless : uint8_t { Writable, NotWritable, Unsure };

// The name a nameless file takes where the host gives it one (Windows): a
// fresh one, kept for the run while it is free, as the file goes at once.
static struct { std::string name; } probe = {};

// Whether a nameless file can be made in folder and is gone again (on
// Windows a file erased when its handle closes, which the host does also
// for a run that is killed); unsure when the host cannot make such files
// there.
Nameless ProbeNameless(const std::string& folder) {
    if (DosFaultHere(DosOperation::Open)) return Nameless::NotWritable;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (probe.name.empty()) probe.name = FreshOwnName();
        switch (HostTryNameless(folder, probe.name)) {
            case HostNameless::Made:
                return Nameless::Writable;
            case HostNameless::Refused:
                return Nameless::NotWritable;
            case HostNameless::Unsupported:
                return Nameless::Unsure;
            case HostNameless::Taken:
                probe.name.clear();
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
// The current directory's host folder is known without asking the host;
// the probe's name is looked up in it once.
bool ProbeWritable() {
    const std::string name = "KAV.TMP";
    std::string folder, match;
    if (!ResolveDosPath(".", folder)) return false;
    HostAttributes entry;
    if (MatchHostName(folder, name, name, match) == NameMatch::Found &&
        HostGetAttributes(HostJoin(folder, match), entry) && (entry.directory || entry.readOnly))
        return false;
    const Nameless nameless = ProbeNameless(folder);
    if (nameless != Nameless::Unsure) return nameless == Nameless::Writable;
    if (!Exists(name)) return ProbeWith(name);
    for (int n = 0; n < 1000; ++n) {
        const std::string other = "KAV" + std::to_string(n) + ".TMP";
        if (!Exists(other)) return ProbeWith(other);
    }
    return false;
}
