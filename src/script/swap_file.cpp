#include "script/swap_file.h"

#include "dos/dos_environment.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/own_temporary.h"

namespace {

constexpr uint8_t kSwapAttributes = kDosReadOnly | kDosHidden | kDosSystem;

void DeleteSwapFile(const std::string& name) {
    DosSetAttributes(name, 0);
    DosErase(name);
}

}  // namespace

static struct {
    bool areaInSwapFile = false;
    std::string name;  // the file's host path, fixed when it is written
    DosFile lock;      // the file, held open while it is there: it is in use
} swap = {};

namespace {

// A swap file that a run cut off has left: read-only as this program leaves
// it, of the area's exact size, and held by no running program.
void RemoveLeftover(const std::string& name, uint32_t size) {
    DosFile held;
    if (!DosTakeLock(name, held)) return;
    uint8_t attributes = 0;
    uint32_t heldSize = 0;
    const bool ours = DosSize(held, heldSize) && heldSize == size &&
                      DosGetAttributes(name, attributes) && (attributes & kDosReadOnly);
    if (ours) {
        DosEraseHeld(held);
    } else {
        DosClose(held);
    }
}

}  // namespace

// TEMP is a host path: no DOS length limit cuts it.
std::string SwapFileName() {
    std::string directory = DosGetEnv("TEMP");
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/'))
        directory += '\\';
    return directory + "KAV$$$$$.SWP";
}

bool AreaInSwapFile() {
    return swap.areaInSwapFile;
}

void SwapOutArea(HeapBlock& area) {
    swap.areaInSwapFile = false;
    // The name is fixed now: the script may change directory and drive.
    if (!ResolveDosPath(SwapFileName(), swap.name)) return;
    const std::string& name = swap.name;
    RemoveLeftover(name, area.size());
    DosRemoveOwnLeftovers(name);
    // Written whole under a passing name of the runner's own and then given
    // the swap file's name, never over a file there: so the name is only
    // ever seen on a whole file, and a cut-off run leaves nothing unknown.
    DosFile file;
    std::string passing;
    if (!DosCreateOwnTemporary(name, file, passing)) return;
    const bool placed = DosWrite(file, area.data(), area.size()) &&
                        DosSetAttributes(passing, kSwapAttributes) && DosRenameNew(passing, name);
    if (!placed) {
        DosClose(file);
        DeleteSwapFile(passing);
        return;
    }
    // Kept open, and so locked, while the area is in the file.
    swap.lock = file;
    swap.lock.hostPath = name;
    area.Release();
    swap.areaInSwapFile = true;
}

// The area is read back through the file held open since it was written,
// and the file erased while still held, so that a run cut off on the way
// leaves either the whole read-only file, which a later run removes, or
// nothing.
bool SwapInArea(uint32_t size, HeapBlock& area) {
    swap.areaInSwapFile = false;
    DosFile& file = swap.lock;
    if (HeapLargestFree() < size) {
        DosEraseHeld(file);
        return false;
    }
    area = HeapBlock(size);
    const bool read = area && DosSeek(file, 0) && DosRead(file, area.data(), size);
    DosEraseHeld(file);
    if (!read) area.Release();
    return read;
}

void DiscardSwapFile() {
    if (!swap.areaInSwapFile) return;
    swap.areaInSwapFile = false;
    DosEraseHeld(swap.lock);
}
