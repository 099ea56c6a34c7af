/*
 * Lists a folder in two stages. Starting a search matches the mask against names alone and heaps
 * the places of those that fit; taking an entry pops the next place and only then asks the host
 * for attributes, time and size, which may still rule it out. The names are shared and unchanging,
 * so a search stays whole when the caller's folder is listed anew.
 */
#include "dos/dos_find.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "host/host_file.h"
#include "host/host_path.h"
#include "values/codepage.h"

namespace {

// An entry with one of these bits needs the same bit in the mask. Read-only is not among them, so
// it never keeps an entry out.
constexpr uint8_t kFilteredBits = kDosHidden | kDosSystem | kDosDirectory;

// Only ASCII letters are folded; bytes from 0x80 up must match exactly.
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
            // The last "*" takes one more character and matching resumes behind it. With "A*B" and
            // "AXBYB", the first B fits but Y is left over, so the "*" grows from "X" to "XBY" and
            // the final B ends the match.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over stand for nothing: "AB*" matches "AB".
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

namespace {

// A name as shown: a UTF-8 host name in code page 852, any other as the
// host has it.
std::string_view Shown(const DosFolderNames& folder, uint32_t i) {
    // The view points into folder and lasts no longer than it does; DosFindNext copies it into the
    // entry.
    const auto found = folder.shown.find(i);
    return found == folder.shown.end() ? std::string_view(folder.names[i].name) : found->second;
}

// "." and ".." come before every other name.
int Rank(const std::string& name) {
    if (name == ".") return 0;
    return name == ".." ? 1 : 2;
}

// The heap's order: the name that comes later sinks. The mask and the
// order go by the shown name.
bool ComesAfter(const DosFolderNames& folder, uint32_t a, uint32_t b) {
    const std::string& hostA = folder.names[a].name;
    const std::string& hostB = folder.names[b].name;
    const int rankA = Rank(hostA), rankB = Rank(hostB);
    if (rankA != rankB) return rankA > rankB;
    const std::string_view shownA = Shown(folder, a), shownB = Shown(folder, b);
    if (shownA != shownB) return shownA > shownB;
    // Names with the same shown form are told apart by their host names, so the order stays
    // definite.
    return hostA > hostB;
}

// Whether the listing's own word on the kind rules the name out.
bool RuledOut(HostNameKind kind, uint8_t attributeMask, DosFindOnly only) {
    // Hidden and system bits are not known yet, so a name let through here is tested again in
    // DosFindNext.
    if (kind == HostNameKind::Folder)
        return only == DosFindOnly::Files || !(attributeMask & kDosDirectory);
    return kind == HostNameKind::Other && only == DosFindOnly::Directories;
}

bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x80; });
}

bool ListFolder(const std::string& directory, DosListedFolder& folder) {
    // The names are set only at the end: after a failure the folder holds none, and the next
    // DosFindFirst lists it again.
    folder = {};
    folder.directory = directory;
    if (!ResolveDosPath(directory, folder.hostDirectory)) return false;
    auto names = std::make_shared<DosFolderNames>();
    if (!HostListFolderKinds(folder.hostDirectory, names->names)) return false;
    // The shown forms are keyed by place, so the names must not be reordered afterwards; "." and
    // ".." are appended, and ComesAfter brings them to the front.
    for (uint32_t i = 0; i < names->names.size(); ++i) {
        const std::string& host = names->names[i].name;
        if (IsAscii(host)) continue;
        std::string shown = HostNameToCodePage(host);
        if (shown != host) names->shown.emplace(i, std::move(shown));
    }
    if (!DosIsRootDirectory(folder.hostDirectory)) {
        names->names.push_back({".", HostNameKind::Folder});
        names->names.push_back({"..", HostNameKind::Folder});
    }
    folder.names = std::move(names);
    return true;
}

}  // namespace

bool DosFindFirst(std::string_view pattern, uint8_t attributeMask, DosSearch& search,
                  DosFindEntry& entry, DosFindOnly only, DosListedFolder* folder) {
    // Cleared first, so that after a failure DosFindNext finds nothing waiting and returns false.
    search = {};
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(pattern, directory, name, extension);
    const std::string mask = name + extension;
    if (mask.empty()) return false;
    DosListedFolder own;
    DosListedFolder& listed = folder ? *folder : own;
    // The directory is compared as text, so another spelling of it is listed again. Names already
    // held are not refreshed: a file created since is not found.
    if (!listed.names || listed.directory != directory) {
        if (!ListFolder(directory, listed)) return false;
    }
    search.hostDirectory = listed.hostDirectory;
    search.attributeMask = attributeMask;
    search.only = only;
    // Sharing the names keeps them alive once the local folder is gone.
    search.names = listed.names;
    const DosFolderNames& names = *search.names;
    for (uint32_t i = 0; i < names.names.size(); ++i) {
        if (!RuledOut(names.names[i].kind, attributeMask, only) &&
            DosNameMatches(mask, Shown(names, i)))
            search.waiting.push_back(i);
    }
    // Only the entries taken are put in order, one by one.
    auto after = [&](uint32_t a, uint32_t b) { return ComesAfter(names, a, b); };
    std::make_heap(search.waiting.begin(), search.waiting.end(), after);
    return DosFindNext(search, entry);
}

bool DosFindNext(DosSearch& search, DosFindEntry& entry) {
    const DosFolderNames* names = search.names.get();
    auto after = [&](uint32_t a, uint32_t b) { return ComesAfter(*names, a, b); };
    while (!search.waiting.empty()) {
        std::pop_heap(search.waiting.begin(), search.waiting.end(), after);
        const uint32_t next = search.waiting.back();
        search.waiting.pop_back();
        DosFindEntry found;
        // An entry whose details cannot be had, such as one removed since the listing, is passed
        // over without ending the search.
        if (!FindEntry(search.hostDirectory, names->names[next].name,
                       std::string(Shown(*names, next)), found))
            continue;
        // A hidden directory under a mask of kDosDirectory alone leaves kDosHidden over and is
        // skipped.
        if ((found.attributes & kFilteredBits & ~search.attributeMask) != 0) continue;
        const bool directory = found.attributes & kDosDirectory;
        if (search.only == DosFindOnly::Files && directory) continue;
        if (search.only == DosFindOnly::Directories && !directory) continue;
        // The caller's entry is written only on success.
        entry = std::move(found);
        return true;
    }
    return false;
}
