// Lists read from list files: text files of labelled lists written in the
// script's own line syntax, for long lists that need not sit in a script.
//
//   ; lists for the unit editor
//   173 UnitNames
//   130 3 Unit names
//   150 $00 Scout
//   150 $01 Guard
#pragma once

#include <string_view>

// Reads one list of a list file into the selection list. fields are those
// of a command 155 line: the file name, then the label, each ended by the
// field separator.
//
// A name that begins with "\" or "/" (a host path) or has a drive colon as
// its second character is used as written; any other is taken relative to
// the directory that was current when the script started. The label is
// found without regard to letter case as the first word of a 173 line. The
// next line that is neither blank nor a comment must be a list header (130
// to 134, with an item count that is not used and the title); the item
// lines of the header's type follow, each a value that must be the whole
// first word, and a text. The list ends at any other line, at the end of the
// file or at 768 items.
//
// Returns the list's type, 1 to 5, when a list was read, possibly empty,
// with its first item highlighted in the first row. Returns 0 after a
// failure, which has been shown in the error box (the file cannot be
// opened, read or closed, the label is missing, the line after it is no
// header, a value does not convert), and without a message when the file
// ends right after the label (the list is then reset to type 0). Messages
// quote the name as written and count every line of the file from 1.
//
// The pointer is shown as the hourglass from the start; it keeps that
// shape until the next dialog sets its own.
int LoadListFile(std::string_view fields);
