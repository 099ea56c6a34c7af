#include "dos/dos_find.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "host/host_file.h"
#include "host/host_path.h"
#include "values/codepage.h"

namespace {

constexpr uint8_t kFilteredBits = kDosHidden | kDosSystem | kDosDirectory;

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool GlobMatches(std::string_view mask, std::string_view name) {
    // Iterative matching with one fallback point for the last "*".
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || UpperLetter(mask[m]) == UpperLetter(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// A directory entry by its host name, under the name it is shown by.
bool FindEntry(const std::string& hostDirectory, const std::string& host, std::string shown,
               DosFindEntry& entry) {
    HostEntry found;
    if (!HostEntryInfo(HostJoin(hostDirectory, host), found)) return false;
    // "." and ".." are neither hidden nor system, whatever their folders are.
    const bool dots = host == "." || host == "..";
    entry.name = std::move(shown);
    entry.attributes = 0;
    if (found.attributes.directory) entry.attributes |= kDosDirectory;
    if (found.attributes.readOnly) entry.attributes |= kDosReadOnly;
    if (found.attributes.hidden && !dots) entry.attributes |= kDosHidden;
    if (found.attributes.system && !dots) entry.attributes |= kDosSystem;
    entry.time = DosPackHostTime(static_cast<time_t>(found.written.seconds));
    entry.size = found.size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(found.size);
    return true;
}

}  // namespace

bool DosNameMatches(std::string_view mask, std::string_view name) {
    if (GlobMatches(mask, name)) return true;
    // "NAME.*" also stands for NAME without an extension, so "*.*" is every name.
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           GlobMatches(mask.substr(0, mask.size() - 2), name);
}

bool DosFindFirst(std::string_view pattern, uint8_t attributeMask, DosSearch& search,
                  DosFindEntry& entry) {
    search = {};
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(pattern, directory, name, extension);
    const std::string mask = name + extension;
    if (mask.empty()) return false;
    std::string hostDirectory;
    if (!ResolveDosPath(directory, hostDirectory)) return false;
    std::vector<std::string> hostNames;
    if (!HostListFolder(hostDirectory, hostNames)) return false;
    // Each name as shown (a UTF-8 host name in code page 852) and as the
    // host has it; the mask and the order go by the shown name.
    std::vector<std::pair<std::string, std::string>> names;
    for (std::string& candidate : hostNames) {
        std::string shown = HostNameToCodePage(candidate);
        if (DosNameMatches(mask, shown)) names.emplace_back(std::move(shown), std::move(candidate));
    }
    std::sort(names.begin(), names.end());
    if (!DosIsRootDirectory(hostDirectory)) {
        for (const char* dots : {"..", "."}) {
            if (DosNameMatches(mask, dots)) names.insert(names.begin(), {dots, dots});
        }
    }
    for (const auto& [shown, host] : names) {
        DosFindEntry found;
        if (!FindEntry(hostDirectory, host, shown, found)) continue;
        if ((found.attributes & kFilteredBits & ~attributeMask) != 0) continue;
        search.entries.push_back(std::move(found));
    }
    return DosFindNext(search, entry);
}

bool DosFindNext(DosSearch& search, DosFindEntry& entry) {
    if (search.next >= search.entries.size()) return false;
    entry = search.entries[search.next++];
    return true;
}
