#include <dirent.h>

#include "host/dos_host.h"

bool HostListFolder(const std::string& hostFolder, std::vector<std::string>& names) {
    DIR* listing = opendir(hostFolder.c_str());
    if (listing == nullptr) return false;
    while (const dirent* found = readdir(listing)) {
        const std::string_view candidate = found->d_name;
        if (candidate == "." || candidate == "..") continue;
        names.emplace_back(candidate);
    }
    closedir(listing);
    return true;
}
