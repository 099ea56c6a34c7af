// Listing a directory: find first and find next over a pattern with the
// wildcards "*" and "?".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/host_path.h"

// One directory entry: the host name kept whole, its attribute bits
// (dos_file.h), the packed modification time and the size (held at
// 0xFFFFFFFF for larger files).
struct DosFindEntry {
    std::string name;
    uint8_t attributes = 0;
    uint32_t time = 0;
    uint32_t size = 0;
};

// Which entries a listing delivers beyond its attribute mask: any, only
// files or only directories. An entry the folder's listing itself shows to
// be of the other kind is passed over without being looked at.
enum class DosFindOnly : uint8_t { Any, Files, Directories };

// A folder's names as its listing gave them, "." and ".." among them
// where the folder is no drive's root, and the code page form (below) of
// each name whose form differs from the host's, by its place.
struct DosFolderNames {
    std::vector<HostListedName> names;
    std::unordered_map<uint32_t, std::string> shown;
};

// A folder's names, listed once for several listings of it with other
// masks (the file selector's two lists).
struct DosListedFolder {
    std::string directory;  // the DOS directory it was listed for
    std::string hostDirectory;
    std::shared_ptr<const DosFolderNames> names;  // none before it is listed
};

// A listing in progress: the matching names are listed when it starts,
// each entry is looked at only when it is taken.
struct DosSearch {
    std::string hostDirectory;
    uint8_t attributeMask = 0;
    DosFindOnly only = DosFindOnly::Any;
    std::shared_ptr<const DosFolderNames> names;
    // The places of the names not taken yet, as a heap with the next on top.
    std::vector<uint32_t> waiting;
};

// Starts a listing of the entries that match the last part of the pattern
// ("C:\GAMES\*.SAV"). Letter case is not told apart, "*.*" matches every
// name, names with or without a dot, and "?" stands for exactly one
// character. Directories, hidden entries (POSIX host names beginning with
// ".", Windows entries with the hidden attribute) and system entries are delivered only when their
// bits are in the mask;
// "." and ".." come first, except in a drive's root. Entries come in byte
// order of their names. False when nothing matches. With folder, the
// names it holds of the pattern's directory are searched, and it gets
// them listed when it holds another's or none.
bool DosFindFirst(std::string_view pattern, uint8_t attributeMask, DosSearch& search,
                  DosFindEntry& entry, DosFindOnly only = DosFindOnly::Any,
                  DosListedFolder* folder = nullptr);
// The next matching entry; false when the listing has ended.
bool DosFindNext(DosSearch& search, DosFindEntry& entry);

// Whether a name matches a mask, as the listing tests it.
bool DosNameMatches(std::string_view mask, std::string_view name);
