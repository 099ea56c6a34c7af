#include "dos/own_temporary.h"

#include <algorithm>
#include <vector>

#include "dos/change_note.h"
#include "dos/dos_fault.h"
#include "dos/dos_folder_listings.h"
#include "dos/dos_path.h"
#include "dos/name_check.h"
#include "dos/own_name.h"
#include "host/host_file.h"
#include "host/host_path.h"

namespace {

// Opens an existing regular file by its host path and takes its lock.
bool TakeHostLock(const std::string& hostPath, DosFile& file) {
    file = {};
    HostFile held = kNoHostFile;
    if (!HostOpenToErase(hostPath, held)) return false;
    if (!HostLock(held)) {
        HostClose(held);
        return false;
    }
    file.descriptor = held;
    file.hostPath = hostPath;
    return true;
}

// Removes a file under an own name when it is provably a cut-off run's:
// it carries the mark the runner makes its own files with, and no running
// program holds it (the lock of the run that makes it, and on Windows any
// writer). A file of such a name that some other program made, or one this
// run has open as its game file, stays. A note of a change cut off is put
// back into its file first (change_note.h), and stays while that cannot be
// done. True when nothing is left under the name.
bool RemoveIfLeftover(const std::string& hostPath) {
    DosFile held;
    if (TakeHostLock(hostPath, held)) {
        if (HostOwnMarked(held.descriptor) && DosSettleLeftoverNote(held.descriptor, hostPath))
            HostEraseOpen(held.descriptor, held.hostPath);
        HostClose(held.descriptor);
    }
    HostAttributes attributes;
    return !HostEntryAttributes(hostPath, attributes);
}

// The own names in a small folder, listed in fewer calls than trying each
// fixed name takes, in byte order; false for a folder of unknown size, a
// larger one or one that cannot be listed.
bool ListSmallFolder(const std::string& folder, std::vector<std::string>& own) {
    HostPathInfo info = {};
    std::vector<std::string> names;
    if (!HostStat(folder, info) || !FolderListsCheaply(info) || !HostListFolder(folder, names))
        return false;
    own.clear();
    for (std::string& name : names)
        if (IsOwnTemporaryName(name)) own.push_back(std::move(name));
    std::sort(own.begin(), own.end());
    return true;
}

}  // namespace

bool DosCreateOwnTemporary(std::string_view besidePath, DosFile& file, std::string& name) {
    file = {};
    std::string hostPath;
    if (!ResolveDosPath(besidePath, hostPath)) return false;
    const std::string folder = HostFolderOf(hostPath);
    for (int attempt = 0; attempt < kOwnTries; ++attempt) {
        if (DosFaultHere(DosOperation::Open)) return false;
        const std::string candidate = HostJoin(folder, OwnTryName(attempt));
        HostFile made = kNoHostFile;
        const HostMade result = HostCreateNew(candidate, HostNewFile::Own, made);
        if (result == HostMade::Taken) continue;
        if (result == HostMade::Failed) return false;
        if (!HostLock(made)) {
            // Someone took it between our create and our lock: not ours to keep.
            HostClose(made);
            continue;
        }
        file.descriptor = made;
        file.hostPath = candidate;
        name = candidate;
        return true;
    }
    return false;
}

void DosRemoveOwnLeftovers(std::string_view besidePath) {
    std::string hostPath;
    if (!ResolveDosPath(besidePath, hostPath)) return;
    const std::string folder = HostFolderOf(hostPath);
    // The file the sweep is made for is no leftover, whatever its name.
    auto removed = [&hostPath](const std::string& path) {
        return path != hostPath && RemoveIfLeftover(path);
    };
    // A listing kept up to date tells at once which own names are there,
    // and so does a fresh one of a small folder; else each fixed name is
    // tried.
    std::vector<std::string> own;
    const bool listed =
        KeptFolderNames(folder, IsOwnTemporaryName, own) || ListSmallFolder(folder, own);
    auto nameFree = [&](const std::string& name) {
        if (listed && !std::binary_search(own.begin(), own.end(), name)) return true;
        return removed(HostJoin(folder, name));
    };
    bool everySlotHeld = true;
    for (int slot = 0; slot < kOwnSlots; ++slot)
        everySlotHeld = !nameFree(OwnTryName(slot)) && everySlotHeld;
    // Fresh names are made only while every fixed one is held.
    if (!everySlotHeld) return;
    if (!listed) own = HostFolderNames(folder, IsOwnTemporaryName);
    for (const std::string& name : own)
        removed(HostJoin(folder, name));
}

bool DosEraseHeld(DosFile& file) {
    const bool erased = DosStillNamed(file) && !DosFaultHere(DosOperation::Erase) &&
                        HostEraseOpen(file.descriptor, file.hostPath);
    if (DosIsOpen(file)) DosClose(file);
    return erased;
}

bool DosTakeLock(std::string_view path, DosFile& file) {
    file = {};
    std::string hostPath;
    return ResolveDosPath(path, hostPath) && TakeHostLock(hostPath, file);
}
