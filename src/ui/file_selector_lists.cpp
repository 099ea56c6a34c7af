/*
 * Searches a directory for the selector's lists, finds the drives, and forms the texts shown about
 * them. Both searches fill the caller's array from the front, sort that part and return its
 * length; entries past it may be left from an earlier listing. The drive scan must run before the
 * drive lookups, which read its table. Nothing is stored here between calls, but the scan moves
 * the process-wide current drive while it runs.
 */
#include "ui/file_selector_lists.h"

#include <algorithm>
#include <cstdio>

#include "dos/dos_file.h"
#include "dos/dos_find.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "ui/font.h"

namespace {

// Asks for hidden and system entries too; the loops below drop the kinds they don't want.
constexpr uint8_t kEveryAttribute =
    kDosReadOnly | kDosHidden | kDosSystem | kDosVolume | kDosDirectory | kDosArchive;
constexpr int kDirectoryLineChars = 36;

char UpperLetter(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void SortByName(SelectorEntries& entries, int count) {
    std::stable_sort(
        entries.begin(), entries.begin() + count,
        [](const SelectorEntry& a, const SelectorEntry& b) { return a.name < b.name; });
}

std::string DriveOnly(char letter) {
    return {letter, ':'};
}

// A date or time field (each under 100) in two digits.
std::string TwoDigits(unsigned value) {
    return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

}  // namespace

int FindSelectorFiles(std::string_view directory, std::string_view mask, SelectorEntries& files,
                      DosListedFolder* folder) {
    int count = 0;
    size_t start = 0;
    while (count < kSelectorMaxEntries) {
        const size_t end = mask.find(';', start);
        // For the last part end is npos, and substr cuts the oversized length to what remains.
        // "*.C;*.H" gives two searches, each with the directory in front.
        const std::string pattern =
            std::string(directory) + std::string(mask.substr(start, end - start));
        DosSearch search;
        DosFindEntry entry;
        for (bool found =
                 DosFindFirst(pattern, kEveryAttribute, search, entry, DosFindOnly::Files, folder);
             found && count < kSelectorMaxEntries; found = DosFindNext(search, entry)) {
            if (entry.name.empty() || entry.name[0] == '.') continue;
            if (entry.attributes & (kDosDirectory | kDosVolume)) continue;
            files[count++] = {entry.name, entry.attributes, entry.time, entry.size};
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    SortByName(files, count);
    return count;
}

int FindSelectorDirectories(std::string_view directory, SelectorEntries& directories,
                            DosListedFolder* folder) {
    int count = 0;
    DosSearch search;
    DosFindEntry entry;
    for (bool found = DosFindFirst(std::string(directory) + "*.*", kEveryAttribute, search, entry,
                                   DosFindOnly::Directories, folder);
         found && count < kSelectorMaxEntries; found = DosFindNext(search, entry)) {
        if (!(entry.attributes & kDosDirectory) || entry.name == ".") continue;
        directories[count++] = {entry.name, entry.attributes, entry.time, entry.size};
    }
    SortByName(directories, count);
    return count;
}

SelectorDrives ScanSelectorDrives() {
    SelectorDrives drives;
    const char current = DosCurrentDrive();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Changing to a bare "X:" doubles as the test, so each success leaves that drive selected
        // until the call after the loop.
        if (DosChangeDirectory(DriveOnly(letter))) drives.letters[drives.count++] = letter;
    }
    DosChangeDirectory(DriveOnly(current));
    return drives;
}

int DriveListIndex(const SelectorDrives& drives, char letter) {
    for (int i = 0; i < drives.count; ++i) {
        // Positions count from 1, as the list box does, so letters[0] gives 1.
        if (drives.letters[i] == UpperLetter(letter)) return i + 1;
    }
    return 1;
}

int DriveListRow(int index) {
    // Index 7 stays in row 7, 8 gives 7 % 7 + 1 = 1, and 14 gives row 7 again.
    return index <= 7 ? index : (index - 1) % 7 + 1;
}

char TypedDriveLetter(char typed, const SelectorDrives& drives) {
    if (drives.count == 0) return typed;
    const char upper = UpperLetter(typed);
    if (upper == 'A' || upper == 'B') {
        // With drives A and C, a typed B becomes A; with A and B, both letters stay.
        if (drives.count > 1 && drives.letters[1] == 'B') return typed;
        return drives.letters[0];
    }
    const char last = drives.letters[drives.count - 1];
    // Compared unsigned, so a byte above 127 counts as past the last drive. With C to E present, Z
    // becomes E.
    return static_cast<unsigned char>(upper) > static_cast<unsigned char>(last) ? last : typed;
}

std::string ChosenFileName(std::string_view name) {
    std::string chosen(name);
    if (chosen.find('.') == std::string::npos) chosen += '.';
    return chosen;
}

std::string DetailsDate(uint32_t packed) {
    const DosDateTime t = DosUnpackTime(packed);
    return TwoDigits(t.year % 100) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day);
}

std::string DetailsTime(uint32_t packed) {
    const DosDateTime t = DosUnpackTime(packed);
    return std::to_string(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string DirectoryLineText(std::string_view directory, int width) {
    // Host names are wider than DOS ones could be: the tail gives way until
    // the line stays inside the window.
    std::string text = ShortenText(directory, kDirectoryLineChars);
    // ShortenText keeps n - 6 tail bytes, so tail + 6 leaves exactly tail. The first try had 30,
    // hence the start at 29. A short but wide text stays whole until tail + 6 drops below its
    // length.
    for (int tail = kDirectoryLineChars - 7; TextWidth(text) > width && tail > 0; --tail)
        text = ShortenText(directory, tail + 6);
    return text;
}

std::string_view FitTextToWidth(std::string_view text, int width) {
    int used = 0;
    size_t n = 0;
    while (n < text.size()) {
        // Counts the blank column after each glyph, as TextWidth does: two glyphs 5 wide need 12
        // pixels. The cast keeps bytes above 127 from becoming negative indexes.
        const int advance = ProportionalFont[static_cast<uint8_t>(text[n])].width + 1;
        if (used + advance > width) break;
        used += advance;
        ++n;
    }
    return text.substr(0, n);
}
