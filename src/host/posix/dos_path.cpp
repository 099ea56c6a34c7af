#include "dos/dos_path.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/dos_host.h"
#include "values/codepage.h"

namespace {

// The names of a host folder by their lower-case form, kept while the
// kernel's change notes for the folder say what is created and removed in
// it, by this program or any other.
struct FolderListing {
    std::string path;
    dev_t device;
    ino_t inode;
    int watch;
    // Whether names and shown hold the whole folder; a folder only watched
    // keeps the names found missing instead.
    bool listed;
    std::unordered_multimap<std::string, std::string> names;
    // UTF-8 names by the lower-case form of their code page text.
    std::unordered_multimap<std::string, std::string> shown;
    // Lower-case forms of ASCII names none of whose case variants exists.
    std::unordered_set<std::string> missing;
};

constexpr size_t kListingsKept = 4;

}  // namespace

// The folders listed for names that differ in case; a missing name in a
// crowded folder is looked up without listing the folder again.
static struct {
    int notes = -1;  // the notification descriptor; -1 before the first use
    bool unavailable;
    std::vector<FolderListing> folders;  // oldest first
} listings = {};

namespace {

std::string HostPathOf(const std::string& root, const std::vector<std::string>& names) {
    std::string path = root;
    for (const std::string& name : names) {
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = LowerLetter(c);
    return lower;
}

void DropListing(size_t at) {
    inotify_rm_watch(listings.notes, listings.folders[at].watch);
    listings.folders.erase(listings.folders.begin() + static_cast<std::ptrdiff_t>(at));
}

using NamesByLowerCase = std::unordered_multimap<std::string, std::string>;

void AddTo(NamesByLowerCase& names, std::string key, std::string_view name) {
    const auto [first, last] = names.equal_range(key);
    for (auto at = first; at != last; ++at)
        if (at->second == name) return;
    names.emplace(std::move(key), name);
}

void RemoveFrom(NamesByLowerCase& names, const std::string& key, std::string_view name) {
    const auto [first, last] = names.equal_range(key);
    for (auto at = first; at != last; ++at) {
        if (at->second == name) {
            names.erase(at);
            return;
        }
    }
}

// An ASCII name is shown as it is; only other names have a code page form
// of their own.
bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x80; });
}

void AddListedName(FolderListing& folder, std::string_view name) {
    AddTo(folder.names, LowerName(name), name);
    if (IsAscii(name)) return;
    const std::string shown = HostNameToCodePage(name);
    if (shown != name) AddTo(folder.shown, LowerName(shown), name);
}

void RemoveListedName(FolderListing& folder, std::string_view name) {
    RemoveFrom(folder.names, LowerName(name), name);
    if (IsAscii(name)) return;
    const std::string shown = HostNameToCodePage(name);
    if (shown != name) RemoveFrom(folder.shown, LowerName(shown), name);
}

// Brings the kept listings up to date with the change notes waiting.
void ApplyFolderNotes() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(listings.notes, buffer, sizeof buffer);
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            const auto* note = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + note->len);
            if (note->mask & IN_Q_OVERFLOW) {
                while (!listings.folders.empty())
                    DropListing(0);
                continue;
            }
            const auto folder =
                std::find_if(listings.folders.begin(), listings.folders.end(),
                             [&](const FolderListing& f) { return f.watch == note->wd; });
            if (folder == listings.folders.end()) continue;
            if (note->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                DropListing(static_cast<size_t>(folder - listings.folders.begin()));
            } else if (note->mask & (IN_CREATE | IN_MOVED_TO)) {
                if (folder->listed) {
                    AddListedName(*folder, note->name);
                } else {
                    folder->missing.erase(LowerName(note->name));
                }
            } else if (folder->listed && (note->mask & (IN_DELETE | IN_MOVED_FROM))) {
                RemoveListedName(*folder, note->name);
            }
        }
    }
}

// Only where every change reaches the notes: local file systems.
bool NotesAreWhole(const std::string& hostDirectory) {
    struct statfs info = {};
    if (statfs(hostDirectory.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

// Lists a watched folder into its kept names; false when the folder read
// is not the one watched.
bool ListInto(FolderListing& folder) {
    DIR* directory = opendir(folder.path.c_str());
    struct stat listed = {};
    if (directory == nullptr || fstat(dirfd(directory), &listed) != 0 ||
        listed.st_ino != folder.inode || listed.st_dev != folder.device) {
        if (directory) closedir(directory);
        return false;
    }
    // A listing names each entry once: no test for names already there.
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        folder.names.emplace(LowerName(name), name);
        if (!IsAscii(name)) {
            const std::string shown = HostNameToCodePage(name);
            if (shown != name) folder.shown.emplace(LowerName(shown), name);
        }
    }
    closedir(directory);
    folder.listed = true;
    folder.missing.clear();
    return true;
}

// The kept entry of a host folder (info is its stat), watched now when it
// is not kept, and listed now when list is true and it is not listed yet;
// nullptr where folders cannot be kept.
FolderListing* KeptFolder(const std::string& hostDirectory, const struct stat& info, bool list) {
    if (listings.unavailable) return nullptr;
    if (listings.notes < 0) {
        listings.notes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (listings.notes < 0) {
            listings.unavailable = true;
            return nullptr;
        }
    }
    ApplyFolderNotes();
    for (size_t i = 0; i < listings.folders.size(); ++i) {
        FolderListing& folder = listings.folders[i];
        if (folder.path != hostDirectory) continue;
        // Another folder under the same path is kept afresh.
        if (folder.device == info.st_dev && folder.inode == info.st_ino) {
            if (!list || folder.listed || ListInto(folder)) return &folder;
        }
        DropListing(i);
        break;
    }
    if (!NotesAreWhole(hostDirectory)) return nullptr;
    // Watched before it is listed, so that no change falls between.
    const int watch = inotify_add_watch(listings.notes, hostDirectory.c_str(),
                                        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                            IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (watch < 0) return nullptr;
    for (const FolderListing& folder : listings.folders) {
        if (folder.watch == watch) return nullptr;  // the same folder by another path
    }
    FolderListing folder{hostDirectory, info.st_dev, info.st_ino, watch, false, {}, {}, {}};
    if (list && !ListInto(folder)) {
        inotify_rm_watch(listings.notes, watch);
        return nullptr;
    }
    if (listings.folders.size() == kListingsKept) DropListing(0);
    listings.folders.push_back(std::move(folder));
    return &listings.folders.back();
}

// The kept listing of a host folder, listed now when it is not kept;
// nullptr where listings cannot be kept.
const FolderListing* ListedFolder(const std::string& hostDirectory) {
    struct stat info = {};
    if (stat(hostDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    return KeptFolder(hostDirectory, info, true);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Trying every letter-case variant of a name stands in for a listing when
// only case variants can match it and the folder is so large that listing
// it costs more.
constexpr int kMostVariantLetters = 12;
constexpr off_t kFolderBytesPerVariant = 128;

bool VariantsStandIn(std::string_view name, off_t folderSize) {
    if (!OnlyCaseMatches(name)) return false;
    const auto letters = std::count_if(name.begin(), name.end(), IsLetter);
    return letters <= kMostVariantLetters &&
           (off_t(1) << letters) * kFolderBytesPerVariant <= folderSize;
}

// The first existing letter-case variant of name in byte order (capitals
// sort first), tried one by one, in a folder that is not listed; a name
// found missing in a watched folder is kept as missing until a change note
// names one of its variants.
HostMatch MatchByVariants(const std::string& hostDirectory, FolderListing* folder,
                          const std::string& name, std::string& match) {
    const std::string key = LowerName(name);
    if (folder != nullptr && folder->missing.count(key) != 0) return HostMatch::Missing;
    std::vector<size_t> letters;
    for (size_t i = 0; i < key.size(); ++i)
        if (IsLetter(key[i])) letters.push_back(i);
    std::string variant = key;
    struct stat entry = {};
    // The first letter is the highest bit: counting up is byte order.
    for (uint32_t lower = 0; lower < (uint32_t(1) << letters.size()); ++lower) {
        for (size_t bit = 0; bit < letters.size(); ++bit) {
            const size_t at = letters[bit];
            const bool small = (lower >> (letters.size() - 1 - bit)) & 1;
            variant[at] = small ? key[at] : static_cast<char>(key[at] - 'a' + 'A');
        }
        if (variant == name) continue;  // tried before
        if (lstat(HostPathOf(hostDirectory, {variant}).c_str(), &entry) == 0) {
            match = variant;
            return HostMatch::Found;
        }
    }
    if (folder != nullptr) folder->missing.insert(key);
    return HostMatch::Missing;
}

}  // namespace

// The first name in byte order that differs only in letter case, else the
// first whose code page form (a UTF-8 host name as the program shows it)
// does so.
HostMatch HostMatchName(const std::string& hostDirectory, const std::string& name,
                        std::string& match) {
    struct stat info = {};
    const std::string exact = HostPathOf(hostDirectory, {name});
    if (lstat(exact.c_str(), &info) == 0) {
        match = name;
        return HostMatch::Found;
    }
    struct stat folderInfo = {};
    const bool isFolder =
        stat(hostDirectory.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode);
    if (isFolder && VariantsStandIn(name, folderInfo.st_size)) {
        FolderListing* kept = KeptFolder(hostDirectory, folderInfo, false);
        if (kept == nullptr || !kept->listed)
            return MatchByVariants(hostDirectory, kept, name, match);
    }
    std::string best;
    bool found = false;
    if (const FolderListing* folder =
            isFolder ? KeptFolder(hostDirectory, folderInfo, true) : nullptr) {
        const std::string key = LowerName(name);
        for (const NamesByLowerCase* names : {&folder->names, &folder->shown}) {
            const auto [first, last] = names->equal_range(key);
            for (auto at = first; at != last; ++at) {
                if (!found || at->second < best) best = at->second;
                found = true;
            }
            if (found) {
                match = best;
                return HostMatch::Found;
            }
        }
    } else {
        DIR* directory = opendir(hostDirectory.c_str());
        if (directory == nullptr) return HostMatch::Unlisted;
        std::string bestShown;
        bool foundShown = false;
        while (const dirent* entry = readdir(directory)) {
            const std::string_view candidate = entry->d_name;
            if (SameIgnoringCase(candidate, name)) {
                if (!found || candidate < best) best = candidate;
                found = true;
            } else if (!found && (!foundShown || candidate < bestShown) &&
                       SameIgnoringCase(HostNameToCodePage(candidate), name)) {
                bestShown = candidate;
                foundShown = true;
            }
        }
        closedir(directory);
        if (!found && foundShown) {
            match = bestShown;
            return HostMatch::Found;
        }
    }
    if (!found) return HostMatch::Missing;
    match = best;
    return HostMatch::Found;
}

std::vector<std::string> HostFolderNames(const std::string& hostFolder,
                                         bool (*keep)(std::string_view name)) {
    std::vector<std::string> kept;
    if (const FolderListing* folder = ListedFolder(hostFolder)) {
        for (const auto& [lower, name] : folder->names)
            if (keep(name)) kept.push_back(name);
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    DIR* directory = opendir(hostFolder.c_str());
    if (directory == nullptr) return kept;
    while (const dirent* entry = readdir(directory))
        if (keep(entry->d_name)) kept.emplace_back(entry->d_name);
    closedir(directory);
    return kept;
}

void DosPathsDropListings() {
    while (!listings.folders.empty())
        DropListing(0);
}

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

bool HostIsDirectory(const std::string& hostPath) {
    struct stat info = {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
