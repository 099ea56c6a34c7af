#include "dos/dos_folder_listings.h"

#include <algorithm>

#include "dos/dos_letter_case.h"
#include "host/host_folder_notes.h"
#include "values/codepage.h"

namespace {

constexpr size_t kListingsKept = 4;
// Some 400 names.
constexpr uint64_t kCheapListingBytes = 16384;
// Fresh listings of one small folder before it is kept, and the folders
// counted.
constexpr int kFreshListings = 5;
constexpr size_t kFoldersCounted = 8;

struct FreshCount {
    std::string path;
    int listings;
};

}  // namespace

// The folders listed for names that differ in case; a missing name in a
// crowded folder is looked up without listing the folder again.
static struct {
    std::vector<FolderListing> folders;  // oldest first
    std::vector<FreshCount> fresh;       // small folders listed afresh, oldest first
} listings = {};

namespace {

void DropListing(size_t at) {
    HostUnwatchFolder(listings.folders[at].watch);
    listings.folders.erase(listings.folders.begin() + static_cast<std::ptrdiff_t>(at));
}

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

// Brings the kept listings up to date with one change note.
void ApplyNote(const HostFolderNote& note) {
    if (note.kind == HostNoteKind::Lost) {
        while (!listings.folders.empty())
            DropListing(0);
        return;
    }
    const auto folder = std::find_if(listings.folders.begin(), listings.folders.end(),
                                     [&](const FolderListing& f) { return f.watch == note.watch; });
    if (folder == listings.folders.end()) return;
    switch (note.kind) {
        case HostNoteKind::FolderGone:
            DropListing(static_cast<size_t>(folder - listings.folders.begin()));
            break;
        case HostNoteKind::Added:
            if (folder->listed) {
                AddListedName(*folder, note.name);
            } else {
                folder->missing.erase(LowerName(note.name));
            }
            break;
        case HostNoteKind::Removed:
            if (folder->listed) RemoveListedName(*folder, note.name);
            break;
        case HostNoteKind::Lost:
            break;
    }
}

// Lists a watched folder into its kept names; false when the folder read
// is not the one watched.
bool ListInto(FolderListing& folder) {
    std::vector<std::string> names;
    HostPathInfo listed = {};
    if (!HostListFolderAndStat(folder.path, names, listed) || listed.inode != folder.inode ||
        listed.device != folder.device)
        return false;
    // A listing names each entry once: no test for names already there.
    for (std::string& name : names) {
        if (!IsAscii(name)) {
            const std::string shown = HostNameToCodePage(name);
            if (shown != name) folder.shown.emplace(LowerName(shown), name);
        }
        std::string key = LowerName(name);
        folder.names.emplace(std::move(key), std::move(name));
    }
    folder.listed = true;
    folder.missing.clear();
    return true;
}

// The kept listing of a host folder, listed now when it is not kept;
// nullptr where listings cannot be kept.
const FolderListing* ListedFolder(const std::string& hostFolder) {
    HostPathInfo info = {};
    if (!HostStat(hostFolder, info) || !info.isDirectory) return nullptr;
    return KeptFolder(hostFolder, info, true);
}

}  // namespace

bool FolderListsCheaply(const HostPathInfo& info) {
    return info.isDirectory && info.size != 0 && info.size <= kCheapListingBytes;
}

bool ListFolderAfresh(const std::string& hostFolder, const HostPathInfo& info) {
    if (!FolderListsCheaply(info)) return false;
    for (const FolderListing& folder : listings.folders)
        if (folder.path == hostFolder) return false;
    auto counted = std::find_if(listings.fresh.begin(), listings.fresh.end(),
                                [&](const FreshCount& c) { return c.path == hostFolder; });
    if (counted == listings.fresh.end()) {
        if (listings.fresh.size() == kFoldersCounted) listings.fresh.erase(listings.fresh.begin());
        listings.fresh.push_back({hostFolder, 0});
        counted = listings.fresh.end() - 1;
    }
    return ++counted->listings <= kFreshListings;
}

FolderListing* KeptFolder(const std::string& hostFolder, const HostPathInfo& info, bool list) {
    if (!HostFolderNotesReady()) return nullptr;
    HostReadFolderNotes(ApplyNote);
    for (size_t i = 0; i < listings.folders.size(); ++i) {
        FolderListing& folder = listings.folders[i];
        if (folder.path != hostFolder) continue;
        // Another folder under the same path is kept afresh.
        if (folder.device == info.device && folder.inode == info.inode) {
            if (!list || folder.listed || ListInto(folder)) return &folder;
        }
        DropListing(i);
        break;
    }
    // Watched before it is listed, so that no change falls between.
    const int watch = HostWatchFolder(hostFolder);
    if (watch < 0) return nullptr;
    for (const FolderListing& folder : listings.folders) {
        if (folder.watch == watch) return nullptr;  // the same folder by another path
    }
    FolderListing folder{hostFolder, info.device, info.inode, watch, false, {}, {}, {}};
    if (list && !ListInto(folder)) {
        HostUnwatchFolder(watch);
        return nullptr;
    }
    if (listings.folders.size() == kListingsKept) DropListing(0);
    listings.folders.push_back(std::move(folder));
    return &listings.folders.back();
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
    std::vector<std::string> names;
    if (!HostListFolder(hostFolder, names)) return kept;
    for (std::string& name : names)
        if (keep(name)) kept.push_back(std::move(name));
    return kept;
}

bool KeptFolderNames(const std::string& hostFolder, bool (*keep)(std::string_view name),
                     std::vector<std::string>& names) {
    names.clear();
    // Kept folders are watched: the notes are open.
    if (listings.folders.empty()) return false;
    HostPathInfo info = {};
    if (!HostStat(hostFolder, info) || !info.isDirectory) return false;
    HostReadFolderNotes(ApplyNote);
    for (const FolderListing& folder : listings.folders) {
        if (folder.path != hostFolder || !folder.listed || folder.device != info.device ||
            folder.inode != info.inode)
            continue;
        for (const auto& [lower, name] : folder.names)
            if (keep(name)) names.push_back(name);
        std::sort(names.begin(), names.end());
        return true;
    }
    return false;
}

void DosPathsDropListings() {
    listings.fresh.clear();
    while (!listings.folders.empty())
        DropListing(0);
}
