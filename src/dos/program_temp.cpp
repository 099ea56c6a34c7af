#include "dos/program_temp.h"

#include "dos/dos_environment.h"
#include "dos/dos_path.h"
#include "dos/own_name.h"
#include "dos/own_temporary.h"
#include "host/host_file.h"
#include "host/host_path.h"

namespace {

constexpr std::string_view kFolderPrefix = ".KAV~PROGRAM";
constexpr std::string_view kLockSuffix = ".LCK";
constexpr int kFixedFolders = 16;
constexpr int kFreshFolders = 100;

std::string FolderName(int attempt) {
    std::string name(kFolderPrefix);
    if (attempt < kFixedFolders) {
        name += static_cast<char>('0' + attempt / 10);
        name += static_cast<char>('0' + attempt % 10);
    } else {
        name += FreshOwnLetters();
    }
    return name;
}

enum class Claim : uint8_t { Held, Busy, Failed };

// Takes the lock file of a folder name: made anew, or one a cut-off run
// left that nobody holds any more.
Claim ClaimLock(const std::string& lockPath, DosFile& lock) {
    lock = {};
    HostFile made = kNoHostFile;
    switch (HostCreateNew(lockPath, HostNewFile::Own, made)) {
        case HostMade::Made:
            if (!HostLock(made)) {
                // Another run took it between our create and our lock.
                HostClose(made);
                return Claim::Busy;
            }
            lock.descriptor = made;
            lock.hostPath = lockPath;
            return Claim::Held;
        case HostMade::Taken:
            return DosTakeLock(lockPath, lock) ? Claim::Held : Claim::Busy;
        case HostMade::Failed:
            break;
    }
    return Claim::Failed;
}

// The answer file goes whatever the program made of it: Windows keeps a
// read-only file from being erased. A folder of that name stays, and a
// link goes as a link.
void RemoveAnswer(const std::string& path) {
    HostAttributes attributes;
    if (!HostEntryAttributes(path, attributes) || attributes.directory) return;
    if (HostRemove(path) || !attributes.readOnly || !attributes.regular) return;
    attributes.readOnly = false;
    if (HostSetAttributes(path, attributes)) HostRemove(path);
}

// What a cut-off run left under a folder name whose lock is ours now: its
// answer file, and the folder when that leaves it empty. Anything else
// there is not the runner's to remove.
void ClearLeftover(const std::string& folder, std::string_view answerName) {
    HostAttributes attributes;
    if (!HostEntryAttributes(folder, attributes) || !attributes.directory) return;
    RemoveAnswer(HostJoin(folder, answerName));
    HostRemoveFolder(folder);
}

}  // namespace

static struct {
    bool held;
    std::string folder;  // host path
    std::string answerName;
    DosFile lock;
} programTemp = {};

bool DosMakeProgramTemp(std::string_view answerName, std::string& hostFolder) {
    DosRemoveProgramTemp();
    std::string temp;
    if (!ResolveDosPath(DosGetEnv("TEMP"), temp)) return false;
    for (int attempt = 0; attempt < kFixedFolders + kFreshFolders; ++attempt) {
        const std::string folder = HostJoin(temp, FolderName(attempt));
        DosFile lock;
        const Claim claim = ClaimLock(folder + std::string(kLockSuffix), lock);
        if (claim == Claim::Failed) return false;
        if (claim == Claim::Busy) continue;
        ClearLeftover(folder, answerName);
        const HostFolderMade made = HostMakeFolder(folder);
        if (made == HostFolderMade::Made) {
            programTemp = {true, folder, std::string(answerName), lock};
            hostFolder = folder;
            return true;
        }
        // Taken: still holding files that a program left, the name stays so.
        DosEraseHeld(lock);
        if (made == HostFolderMade::Failed) return false;
    }
    return false;
}

void DosRemoveProgramTemp() {
    if (!programTemp.held) return;
    RemoveAnswer(HostJoin(programTemp.folder, programTemp.answerName));
    HostRemoveFolder(programTemp.folder);
    DosEraseHeld(programTemp.lock);
    programTemp = {};
}
