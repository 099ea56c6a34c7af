#include "host/host_path.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

HostPathInfo InfoOf(const struct stat& info) {
    return {S_ISDIR(info.st_mode), static_cast<uint64_t>(info.st_dev),
            static_cast<uint64_t>(info.st_ino),
            info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0};
}

}  // namespace

size_t HostRootLength(std::string_view path) {
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

std::string HostPathForm(std::string_view text) {
    return std::string(text);
}

std::string HostNativeForm(std::string_view hostPath) {
    return std::string(hostPath);
}

bool HostSameName(std::string_view a, std::string_view b) {
    return a == b;
}

bool HostCurrentDirectory(std::string& hostPath) {
    std::array<char, 4096> buffer = {};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return false;
    hostPath = buffer.data();
    return true;
}

void HostDefaultDrives(std::array<std::string, 26>& roots) {
    roots = {};
    roots[2] = "/";
}

bool HostStat(const std::string& hostPath, HostPathInfo& info) {
    struct stat found = {};
    if (stat(hostPath.c_str(), &found) != 0) return false;
    info = InfoOf(found);
    return true;
}

// Names are bytes: only the exact name is found.
const bool kHostMatchesCase = false;
const bool kHostNamesAreText = false;

bool HostLookUpName(const std::string& hostFolder, const std::string& name, std::string& hostName) {
    const std::string path = hostFolder.empty() || hostFolder.back() != '/'
                                 ? hostFolder + "/" + name
                                 : hostFolder + name;
    struct stat entry = {};
    if (lstat(path.c_str(), &entry) != 0) return false;
    hostName = name;
    return true;
}

bool HostListFolderAndStat(const std::string& hostFolder, std::vector<std::string>& names,
                           HostPathInfo& folder) {
    DIR* listing = opendir(hostFolder.c_str());
    if (listing == nullptr) return false;
    struct stat listed = {};
    if (fstat(dirfd(listing), &listed) != 0) {
        closedir(listing);
        return false;
    }
    folder = InfoOf(listed);
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(listing);
    return true;
}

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

bool HostListFolderKinds(const std::string& hostFolder, std::vector<HostListedName>& names) {
    DIR* listing = opendir(hostFolder.c_str());
    if (listing == nullptr) return false;
    // Room for the names at once, as a folder's size grows with its
    // entries (some 16 bytes at least each), so that a crowded folder's
    // names are not moved again and again.
    struct stat folder = {};
    if (fstat(dirfd(listing), &folder) == 0 && folder.st_size > 0)
        names.reserve(names.size() + std::min<size_t>(size_t(folder.st_size) / 16, 1u << 20));
    while (const dirent* found = readdir(listing)) {
        const std::string_view candidate = found->d_name;
        if (candidate == "." || candidate == "..") continue;
        HostNameKind kind = HostNameKind::Other;
        if (found->d_type == DT_DIR) kind = HostNameKind::Folder;
        if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) kind = HostNameKind::Unknown;
        names.push_back({std::string(candidate), kind});
    }
    closedir(listing);
    return true;
}

HostFolderMade HostMakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return HostFolderMade::Made;
    return errno == EEXIST ? HostFolderMade::Taken : HostFolderMade::Failed;
}

bool HostRemoveFolder(const std::string& path) {
    return rmdir(path.c_str()) == 0;
}
