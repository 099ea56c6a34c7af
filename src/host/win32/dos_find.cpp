/*
 * Fills a DOS directory entry for one named file or folder from a single attribute query on the
 * host, turning its bits, write time and size into the DOS forms. The entry stays untouched when
 * the path cannot be converted or the query fails.
 */
#include "dos/dos_find.h"

#include <windows.h>

#include "dos/dos_file.h"
#include "host/dos_host.h"
#include "dos/dos_time.h"
#include "host/win32/host_text.h"

namespace {

// FILETIME counts 100 ns from 1601; time_t seconds from 1970.
constexpr int64_t kEpochTicks = 116444736000000000;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

bool HostFindEntry(const std::string& hostDirectory, const std::string& name, DosFindEntry& entry) {
    std::wstring wide;
    if (!HostWidePath(HostJoin(hostDirectory, name), wide)) return false;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return false;
    const DWORD bits = data.dwFileAttributes;
    // The . and .. entries do not show hidden or system, even when the folder behind them has
    // those bits.
    const bool dots = name == "." || name == "..";
    entry.name = name;
    entry.attributes = 0;
    if (bits & FILE_ATTRIBUTE_DIRECTORY) entry.attributes |= kDosDirectory;
    if (bits & FILE_ATTRIBUTE_READONLY) entry.attributes |= kDosReadOnly;
    if ((bits & FILE_ATTRIBUTE_HIDDEN) && !dots) entry.attributes |= kDosHidden;
    if ((bits & FILE_ATTRIBUTE_SYSTEM) && !dots) entry.attributes |= kDosSystem;
    const int64_t ticks = int64_t(uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 |
                                  data.ftLastWriteTime.dwLowDateTime);
    entry.time = DosPackHostTime(static_cast<time_t>((ticks - kEpochTicks) / kTicksPerSecond));
    const uint64_t size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    // A size beyond 32 bits is capped, not cut: a file of exactly 4 GiB would otherwise show 0
    // bytes.
    entry.size = size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    return true;
}
