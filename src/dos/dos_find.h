// Listing a directory: find first and find next over a pattern with the
// wildcards "*" and "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One directory entry: the host name kept whole, its attribute bits
// (dos_file.h), the packed modification time and the size (held at
// 0xFFFFFFFF for larger files).
struct DosFindEntry {
    std::string name;
    uint8_t attributes = 0;
    uint32_t time = 0;
    uint32_t size = 0;
};

// A listing in progress; the entries are taken when it starts.
struct DosSearch {
    std::vector<DosFindEntry> entries;
    size_t next = 0;
};

// Starts a listing of the entries that match the last part of the pattern
// ("C:\GAMES\*.SAV"). Letter case is not told apart, "*.*" matches every
// name, names with or without a dot, and "?" stands for exactly one
// character. Directories, hidden entries (POSIX host names beginning with
// ".", Windows entries with the hidden attribute) and system entries are delivered only when their
// bits are in the mask;
// "." and ".." come first, except in a drive's root. Entries come in byte
// order of their names. False when nothing matches.
bool DosFindFirst(std::string_view pattern, uint8_t attributeMask, DosSearch& search,
                  DosFindEntry& entry);
// The next matching entry; false when the listing has ended.
bool DosFindNext(DosSearch& search, DosFindEntry& entry);

// Whether a name matches a mask, as the listing tests it.
bool DosNameMatches(std::string_view mask, std::string_view name);
