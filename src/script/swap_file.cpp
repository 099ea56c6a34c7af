#include "script/swap_file.h"

#include "dos/dos_environment.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"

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
} swap = {};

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
    DosFile file;
    if (!DosCreate(name, file)) return;
    if (!DosWrite(file, area.data(), area.size())) {
        DosClose(file);
        DosErase(name);
        return;
    }
    if (!DosClose(file)) {
        DosErase(name);
        return;
    }
    if (!DosSetAttributes(name, kSwapAttributes)) {
        DosErase(name);
        return;
    }
    area.Release();
    swap.areaInSwapFile = true;
}

bool SwapInArea(uint32_t size, HeapBlock& area) {
    const std::string& name = swap.name;
    swap.areaInSwapFile = false;
    if (HeapLargestFree() < size) {
        DeleteSwapFile(name);
        return false;
    }
    if (!DosSetAttributes(name, 0)) {
        DosErase(name);
        return false;
    }
    DosFile file;
    if (!DosOpen(name, DosAccess::ReadWrite, file)) {
        DosErase(name);
        return false;
    }
    area = HeapBlock(size);
    if (!area || !DosRead(file, area.data(), size)) {
        area.Release();
        DosClose(file);
        DosErase(name);
        return false;
    }
    DosClose(file);
    DosErase(name);
    return true;
}

void DiscardSwapFile() {
    if (!swap.areaInSwapFile) return;
    swap.areaInSwapFile = false;
    DeleteSwapFile(swap.name);
}
