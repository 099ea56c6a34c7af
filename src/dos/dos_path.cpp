#include "dos/dos_path.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "values/codepage.h"

namespace {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 2;

struct DosDrive {
    bool mapped;
    // Host directory of the drive's root; no trailing "/" except for "/".
    std::string root;
    // Host names below the root, joined by "/"; empty at the root.
    std::string current;
};

using Names = std::vector<std::string>;

// The names of a host folder by their lower-case form, kept while the
// kernel's change notes for the folder say what is created and removed in
// it, by this program or any other.
struct FolderListing {
    std::string path;
    dev_t device;
    ino_t inode;
    int watch;
    std::unordered_multimap<std::string, std::string> names;
    // UTF-8 names by the lower-case form of their code page text.
    std::unordered_multimap<std::string, std::string> shown;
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

static struct {
    bool ready;
    std::array<DosDrive, kDriveCount> drives;
    int currentDrive;  // 0 is A:
} paths = {};

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char LowerLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerLetter(a[i]) != LowerLetter(b[i])) return false;
    }
    return true;
}

int DriveIndexOf(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && DriveIndexOf(path[0]) >= 0;
}

Names SplitNames(std::string_view text) {
    Names names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// "." and ".." taken away by their meaning alone, for host paths.
Names NormalNames(std::string_view hostPath) {
    Names names;
    for (std::string& name : SplitNames(hostPath)) {
        if (name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::string JoinNames(const Names& names, char separator) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

std::string HostPathOf(const std::string& root, const Names& names) {
    std::string path = root;
    for (const std::string& name : names) {
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

bool IsHostDirectory(const std::string& hostPath) {
    struct stat info = {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
                AddListedName(*folder, note->name);
            } else if (note->mask & (IN_DELETE | IN_MOVED_FROM)) {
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

// The kept listing of a host folder, listed now when it is not kept;
// nullptr where listings cannot be kept.
const FolderListing* ListedFolder(const std::string& hostDirectory) {
    if (listings.unavailable) return nullptr;
    if (listings.notes < 0) {
        listings.notes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (listings.notes < 0) {
            listings.unavailable = true;
            return nullptr;
        }
    }
    struct stat info = {};
    if (stat(hostDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    ApplyFolderNotes();
    for (size_t i = 0; i < listings.folders.size(); ++i) {
        const FolderListing& folder = listings.folders[i];
        if (folder.path != hostDirectory) continue;
        // Another folder under the same path is listed afresh.
        if (folder.device == info.st_dev && folder.inode == info.st_ino) return &folder;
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
    DIR* directory = opendir(hostDirectory.c_str());
    struct stat listed = {};
    if (directory == nullptr || fstat(dirfd(directory), &listed) != 0 ||
        listed.st_ino != info.st_ino || listed.st_dev != info.st_dev) {
        if (directory) closedir(directory);
        inotify_rm_watch(listings.notes, watch);
        return nullptr;
    }
    FolderListing folder{hostDirectory, info.st_dev, info.st_ino, watch, {}, {}};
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
    if (listings.folders.size() == kListingsKept) DropListing(0);
    listings.folders.push_back(std::move(folder));
    return &listings.folders.back();
}

// The exact name when it exists, else the first name in byte order that
// differs only in letter case, else the first whose code page form (a
// UTF-8 host name as the program shows it) does so, else the name as
// written.
std::string MatchName(const std::string& hostDirectory, const std::string& name) {
    struct stat info = {};
    const std::string exact = HostPathOf(hostDirectory, {name});
    if (lstat(exact.c_str(), &info) == 0) return name;
    std::string best;
    bool found = false;
    if (const FolderListing* folder = ListedFolder(hostDirectory)) {
        const std::string key = LowerName(name);
        for (const NamesByLowerCase* names : {&folder->names, &folder->shown}) {
            const auto [first, last] = names->equal_range(key);
            for (auto at = first; at != last; ++at) {
                if (!found || at->second < best) best = at->second;
                found = true;
            }
            if (found) return best;
        }
    } else {
        DIR* directory = opendir(hostDirectory.c_str());
        if (directory == nullptr) return name;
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
        if (!found && foundShown) return bestShown;
    }
    if (found) return best;
    // A name written with a final dot and nothing behind it ("SAVEGAME.")
    // is the name without an extension, as DOS takes it. A name of dots
    // alone stays as written: cut down to ".." it would climb out of the
    // drive.
    if (name.size() > 1 && name.back() == '.' && name.find_first_not_of('.') != std::string::npos)
        return MatchName(hostDirectory, name.substr(0, name.size() - 1));
    return name;
}

// The drive whose root holds the host names, the longest root winning;
// rootNames gets how many of the names the root takes. -1 when none does.
int DriveHolding(const Names& names, size_t& rootNames) {
    int best = -1;
    for (int drive = 0; drive < kDriveCount; ++drive) {
        if (!paths.drives[drive].mapped) continue;
        const Names root = SplitNames(paths.drives[drive].root);
        if (root.size() > names.size()) continue;
        bool holds = true;
        for (size_t i = 0; i < root.size() && holds; ++i)
            holds = root[i] == names[i];
        if (holds && (best < 0 || root.size() > rootNames)) {
            best = drive;
            rootNames = root.size();
        }
    }
    return best;
}

struct Located {
    int drive;  // -1 for a host path
    std::string root;
    Names names;
};

bool Locate(std::string_view dosPath, Located& located) {
    if (!paths.ready) DosPathsStartup();
    located = {};
    // The host would end the name at a zero byte and name another file.
    if (dosPath.find('\0') != std::string_view::npos) return false;
    std::string_view rest = dosPath;
    if (!rest.empty() && rest[0] == '/') {
        located.drive = -1;
        located.root.assign(1, '/');
    } else {
        located.drive = paths.currentDrive;
        if (HasDrivePrefix(rest)) {
            located.drive = DriveIndexOf(rest[0]);
            rest.remove_prefix(2);
        }
        const DosDrive& drive = paths.drives[located.drive];
        if (!drive.mapped) return false;
        located.root = drive.root;
        if (rest.empty() || !IsSeparator(rest[0])) located.names = SplitNames(drive.current);
    }
    for (const std::string& name : SplitNames(rest)) {
        if (name == ".") continue;
        if (name == "..") {
            if (located.names.empty()) {
                if (located.drive >= 0) return false;
                continue;
            }
            located.names.pop_back();
            continue;
        }
        located.names.push_back(MatchName(HostPathOf(located.root, located.names), name));
    }
    return true;
}

bool SelectDrive(int drive) {
    if (drive < 0 || drive >= kDriveCount || !paths.drives[drive].mapped) return false;
    if (!IsHostDirectory(paths.drives[drive].root)) return false;
    paths.currentDrive = drive;
    return true;
}

void MapDrives(std::string_view setting) {
    while (!setting.empty()) {
        const size_t end = setting.find(';');
        std::string_view entry = setting.substr(0, end);
        setting = end == std::string_view::npos ? std::string_view() : setting.substr(end + 1);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
        const int drive = DriveIndexOf(entry[0]);
        if (drive < 0) continue;
        paths.drives[drive].mapped = true;
        paths.drives[drive].root.assign(1, '/');
        paths.drives[drive].root += JoinNames(NormalNames(entry.substr(2)), '/');
        paths.drives[drive].current.clear();
    }
}

}  // namespace

void DosPathsDropListings() {
    while (!listings.folders.empty())
        DropListing(0);
}

void DosPathsStartup() {
    paths = {};
    paths.ready = true;
    const char* setting = std::getenv("HALVANE_DRIVES");
    if (setting != nullptr) MapDrives(setting);
    bool anyMapped = false;
    for (const DosDrive& drive : paths.drives)
        anyMapped = anyMapped || drive.mapped;
    if (!anyMapped) {
        paths.drives[kDriveC].mapped = true;
        paths.drives[kDriveC].root.assign(1, '/');
    }
    // The first mapped drive from C: on, unless one holds the host's current
    // directory.
    for (int i = 0; i < kDriveCount; ++i) {
        const int drive = (kDriveC + i) % kDriveCount;
        if (paths.drives[drive].mapped) {
            paths.currentDrive = drive;
            break;
        }
    }
    std::array<char, 4096> buffer = {};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return;
    const Names names = NormalNames(buffer.data());
    size_t rootNames = 0;
    const int drive = DriveHolding(names, rootNames);
    if (drive < 0) return;
    paths.currentDrive = drive;
    paths.drives[drive].current =
        JoinNames(Names(names.begin() + static_cast<std::ptrdiff_t>(rootNames), names.end()), '/');
}

bool ResolveDosPath(std::string_view dosPath, std::string& hostPath) {
    Located located;
    if (!Locate(dosPath, located)) return false;
    hostPath = HostPathOf(located.root, located.names);
    return true;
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

std::string HostToDosPath(std::string_view hostPath) {
    if (!paths.ready) DosPathsStartup();
    const Names names = NormalNames(hostPath);
    size_t rootNames = 0;
    const int drive = DriveHolding(names, rootNames);
    if (hostPath.empty() || hostPath[0] != '/' || drive < 0) return std::string(hostPath);
    std::string text = {static_cast<char>('A' + drive), ':', '\\'};
    for (auto name = names.begin() + static_cast<std::ptrdiff_t>(rootNames); name != names.end();
         ++name)
        text += HostNameToCodePage(*name) + (name + 1 == names.end() ? "" : "\\");
    return text;
}

std::string DosCurrentDirectory(int drive) {
    if (!paths.ready) DosPathsStartup();
    const int index = drive == 0 ? paths.currentDrive : drive - 1;
    if (index < 0 || index >= kDriveCount || !paths.drives[index].mapped) return {};
    std::string text = {static_cast<char>('A' + index), ':', '\\'};
    for (const std::string& name : SplitNames(paths.drives[index].current))
        text += HostNameToCodePage(name) + '\\';
    return text;
}

char DosCurrentDrive() {
    if (!paths.ready) DosPathsStartup();
    return static_cast<char>('A' + paths.currentDrive);
}

bool DosChangeDirectory(std::string_view path) {
    if (!paths.ready) DosPathsStartup();
    if (path.size() == 2 && HasDrivePrefix(path)) return SelectDrive(DriveIndexOf(path[0]));
    Located located;
    if (!Locate(path, located)) return false;
    if (!IsHostDirectory(HostPathOf(located.root, located.names))) return false;
    int drive = located.drive;
    Names below = located.names;
    if (drive < 0) {
        size_t rootNames = 0;
        drive = DriveHolding(located.names, rootNames);
        if (drive < 0) return false;
        below.erase(below.begin(), below.begin() + static_cast<std::ptrdiff_t>(rootNames));
    }
    paths.drives[drive].current = JoinNames(below, '/');
    paths.currentDrive = drive;
    return true;
}

bool DosIsRootDirectory(std::string_view hostPath) {
    if (!paths.ready) DosPathsStartup();
    const Names names = NormalNames(hostPath);
    if (names.empty()) return true;
    for (const DosDrive& drive : paths.drives) {
        if (drive.mapped && SplitNames(drive.root) == names) return true;
    }
    return false;
}

void DosSplitPath(std::string_view path, std::string& directory, std::string& name,
                  std::string& extension) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) cut = i + 1;
    }
    if (cut == 0 && HasDrivePrefix(path)) cut = 2;
    directory = std::string(path.substr(0, cut));
    const std::string_view last = path.substr(cut);
    const size_t dot = last.rfind('.');
    if (last == "." || last == ".." || dot == std::string_view::npos || dot == 0) {
        name = std::string(last);
        extension.clear();
        return;
    }
    name = std::string(last.substr(0, dot));
    extension = std::string(last.substr(dot));
}
