#include "dos/dos_volume.h"

#include <algorithm>
#include <string>

#include "dos/dos_path.h"
#include "host/host_path.h"
#include "host/host_volume.h"

static struct { uint64_t room = kDosAnyRoom; } volumes = {};

bool DosFreeSpace(std::string_view path, uint64_t& bytes) {
    std::string hostPath;
    uint64_t free = 0;
    const bool told = ResolveDosPath(path, hostPath) && HostFreeSpace(HostFolderOf(hostPath), free);
    if (!told && volumes.room == kDosAnyRoom) return false;
    bytes = told ? std::min(free, volumes.room) : volumes.room;
    return true;
}

void DosLimitFreeSpace(uint64_t room) {
    volumes.room = room;
}
