#include "host/host_volume.h"

#include <windows.h>

#include "host/win32/host_text.h"

bool HostFreeSpace(const std::string& folder, uint64_t& bytes) {
    std::wstring wide;
    if (!HostWidePath(folder, wide)) return false;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return false;
    bytes = available.QuadPart;
    return true;
}
