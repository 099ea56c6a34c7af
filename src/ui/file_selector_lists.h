// What the file selector lists and shows: the files that match a mask, the
// subdirectories, the drives, the texts of its details and directory lines
// and the rule for a drive letter typed into its mask field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_find.h"

constexpr int kSelectorMaxEntries = 255;
constexpr int kSelectorMaxDrives = 26;

// One listed file or directory, as the directory listing gives it.
struct SelectorEntry {
    std::string name;
    uint8_t attributes = 0;
    uint32_t time = 0;  // packed date and time
    uint32_t size = 0;
};
using SelectorEntries = std::array<SelectorEntry, kSelectorMaxEntries>;

// The files of directory (DOS form, ending in "\") that match the parts of
// mask separated by ";", taken part after part: no directories, no volume
// labels, no names beginning with "."; a file that matches two parts comes
// twice. At most 255 (the first found), sorted by name in byte order with
// equal names kept in their order. Returns how many. A folder listed once
// serves both lists (dos_find.h).
int FindSelectorFiles(std::string_view directory, std::string_view mask, SelectorEntries& files,
                      DosListedFolder* folder = nullptr);
// The subdirectories of directory, hidden ones included, ".." but not ".";
// at most 255, sorted the same way.
int FindSelectorDirectories(std::string_view directory, SelectorEntries& directories,
                            DosListedFolder* folder = nullptr);

// The drives that can be selected, in letter order.
struct SelectorDrives {
    std::array<char, kSelectorMaxDrives> letters{};
    int count = 0;
};
// Tries every letter from A to Z by selecting it, then selects the current
// drive again.
SelectorDrives ScanSelectorDrives();
// Where a drive list opens: the position of the drive letter (either case)
// among the drives, 1 when it is missing.
int DriveListIndex(const SelectorDrives& drives, char letter);
// The row the selected drive stands in: the index up to 7, further down the
// row it takes when the list is paged by sevens.
int DriveListRow(int index);
// The drive a letter typed into the mask field goes to. A and B are the
// first drive unless the second drive is B; a letter after the last drive
// is the last drive; any other letter stays as typed.
char TypedDriveLetter(char typed, const SelectorDrives& drives);

// A listed file's name as the selector hands it back: "." appended when it
// has no dot, so that it opens as a name without an extension.
std::string ChosenFileName(std::string_view name);
// The details line's date "YY-MM-DD" and time "H:MM:SS" of a packed time.
std::string DetailsDate(uint32_t packed);
std::string DetailsTime(uint32_t packed);
// The directory line: a directory longer than 36 characters as its first
// 3, "..." and its last 30, with the tail shortened further until the text
// is at most width pixels wide.
std::string DirectoryLineText(std::string_view directory, int width);
// The longest beginning of text that is at most width pixels wide.
std::string_view FitTextToWidth(std::string_view text, int width);
