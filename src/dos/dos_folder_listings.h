// The names of a few host folders, kept while the host's change notes say
// what is created and removed in them, by this program or any other, so
// that a name in a crowded folder is matched without listing it again.
// Nothing is kept where the host gives no notes (Windows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/host_path.h"

// Host names by the lower-case form of a key.
using NamesByLowerCase = std::unordered_multimap<std::string, std::string>;

struct FolderListing {
    std::string path;
    uint64_t device;
    uint64_t inode;
    int watch;
    // Whether names and shown hold the whole folder; a folder only watched
    // keeps the names found missing instead.
    bool listed;
    NamesByLowerCase names;
    // UTF-8 names by the lower-case form of their code page text.
    NamesByLowerCase shown;
    // Lower-case forms of ASCII names none of whose case variants exists.
    std::unordered_set<std::string> missing;
};

// Whether a folder (info as HostStat gives it; POSIX only, where its size
// grows with its entries) is so small that listing it afresh costs less
// than keeping its listing: a watch makes the program's end wait, and a
// listing of a few hundred names is quickly read.
bool FolderListsCheaply(const HostPathInfo& info);

// Whether a look-up in a folder not kept lists it afresh rather than
// watching and keeping it: so do the first few in a small folder; one
// looked up more often is kept.
bool ListFolderAfresh(const std::string& hostFolder, const HostPathInfo& info);

// The kept entry of a host folder (info as HostStat gives it), watched now
// when it is not kept, and listed now when list is true and it is not
// listed yet; nullptr where folders cannot be kept.
FolderListing* KeptFolder(const std::string& hostFolder, const HostPathInfo& info, bool list);

// The names in a host folder for which keep is true, from the listing kept
// for the case matching when there is one (then in byte order). Empty when
// the folder cannot be read.
std::vector<std::string> HostFolderNames(const std::string& hostFolder,
                                         bool (*keep)(std::string_view name));

// The names in a host folder for which keep is true, in byte order, from a
// listing already kept for it, brought up to date; false, with nothing
// listed or watched, when there is none.
bool KeptFolderNames(const std::string& hostFolder, bool (*keep)(std::string_view name),
                     std::vector<std::string>& names);

// Drops every kept folder listing and its watch.
void DosPathsDropListings();
