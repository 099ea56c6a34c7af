/*
 * Reads the entry names of a host folder and turns one entry's stat data into DOS attributes,
 * packed time and a 32-bit size.
 */
#include "dos/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include "dos/dos_file.h"
#include "host/dos_host.h"
#include "dos/dos_time.h"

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

bool HostFindEntry(const std::string& hostDirectory, const std::string& name, DosFindEntry& entry) {
    // hostDirectory must not be empty, as back() needs a last character.
    const std::string hostPath =
        hostDirectory.back() == '/' ? hostDirectory + name : hostDirectory + "/" + name;
    struct stat info = {};
    // A link that leads nowhere fails stat; lstat then describes the link itself.
    if (stat(hostPath.c_str(), &info) != 0 && lstat(hostPath.c_str(), &info) != 0) return false;
    entry.name = name;
    entry.attributes = 0;
    if (S_ISDIR(info.st_mode)) entry.attributes |= kDosDirectory;
    if ((info.st_mode & S_IWUSR) == 0) entry.attributes |= kDosReadOnly;
    if (name[0] == '.' && name != "." && name != "..") entry.attributes |= kDosHidden;
    entry.time = DosPackHostTime(info.st_mtim.tv_sec);
    // Larger sizes stay at the 32-bit maximum; a bare cast would turn 4 GiB into 0.
    entry.size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
    return true;
}
