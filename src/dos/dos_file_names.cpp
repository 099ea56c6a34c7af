#include "dos/dos_fault.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_name.h"
#include "host/host_file.h"

// Files by name: erasing, renaming and their attributes.
namespace {

// A directory, and a read-only file, are never erased or replaced by name.
bool Guarded(const HostAttributes& entry) {
    return entry.directory || (entry.regular && entry.readOnly);
}

// A file of the runner's own that has taken a name of another kind is one
// no more: it loses the mark that would prove it a leftover, and shows as
// any other file. Taken after the rename, so that a run cut off between
// the two leaves a whole file under its new name, never an own name
// without the mark.
bool Renamed(const std::string& from, const std::string& to, bool replace) {
    if (!HostRename(from, to, replace)) return false;
    return !IsOwnTemporaryName(from.substr(from.rfind('/') + 1)) ||
           IsOwnTemporaryName(to.substr(to.rfind('/') + 1)) || HostUnmark(to);
}

}  // namespace

bool DosErase(std::string_view path) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    HostAttributes entry;
    if (!HostEntryAttributes(hostPath, entry) || Guarded(entry)) return false;
    if (DosFaultHere(DosOperation::Erase)) return false;
    return HostRemove(hostPath);
}

bool DosRename(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    HostAttributes entry;
    if (HostEntryAttributes(hostTo, entry) && Guarded(entry)) return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    return Renamed(hostFrom, hostTo, true);
}

bool DosRenameNew(std::string_view from, std::string_view to) {
    std::string hostFrom, hostTo;
    if (!ResolveDosPath(from, hostFrom) || !ResolveDosPath(to, hostTo)) return false;
    if (DosFaultHere(DosOperation::Rename)) return false;
    return Renamed(hostFrom, hostTo, false);
}

bool DosGetAttributes(std::string_view path, uint8_t& attributes) {
    std::string hostPath;
    HostAttributes host;
    if (!ResolveDosPath(path, hostPath) || !HostGetAttributes(hostPath, host)) return false;
    attributes = 0;
    if (host.directory) attributes |= kDosDirectory;
    if (host.readOnly) attributes |= kDosReadOnly;
    if (host.hidden) attributes |= kDosHidden;
    if (host.system) attributes |= kDosSystem;
    return true;
}

bool DosSetAttributes(std::string_view path, uint8_t attributes) {
    std::string hostPath;
    if (!ResolveDosPath(path, hostPath)) return false;
    HostAttributes wanted;
    wanted.readOnly = (attributes & kDosReadOnly) != 0;
    wanted.hidden = (attributes & kDosHidden) != 0;
    wanted.system = (attributes & kDosSystem) != 0;
    return HostSetAttributes(hostPath, wanted);
}
