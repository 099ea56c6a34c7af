#include "dos/name_check.h"

#include "host/host_file.h"

bool DosIdentity(const DosFile& file, DosFileId& id) {
    HostFileId host;
    if (!DosIsOpen(file) || !HostIdentity(file.descriptor, host)) return false;
    id = {host.device, host.index};
    return true;
}

bool DosStillNamed(const DosFile& file) {
    HostFileId open;
    if (!DosIsOpen(file) || !HostIdentity(file.descriptor, open)) return false;
    if (open.links == 0 || open.erasing) return false;
    HostFileId named;
    if (!HostNamedIdentity(file.hostPath, named)) return false;
    // A handle whose device the host cannot tell (0) is told by its index.
    return named.index == open.index && (named.device == open.device || open.device == 0);
}

bool DosNamedAsOpened(const DosFile& file) {
    if (!DosIsOpen(file) || file.openedIndex == 0) return DosStillNamed(file);
    HostFileId named;
    if (!HostNamedIdentity(file.hostPath, named)) return false;
    return named.index == file.openedIndex &&
           (named.device == file.openedDevice || file.openedDevice == 0);
}
