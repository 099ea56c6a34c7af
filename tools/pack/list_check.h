// List files as the runner reads them, for the packer's checks and its
// conversion of list files written in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pack/check_report.h"

// A list file cut into lines as the runner reads it: CR LF or a lone LF
// ends a line, a longer line is cut at 255 characters, Ctrl-Z ends the text.
struct ListFileText {
    std::string name;                // as a script names it, for the messages
    std::string path;                // the host path, for the findings
    std::vector<std::string> lines;  // line n is lines[n - 1]
    bool utf8 = false;               // valid UTF-8 with characters beyond ASCII
    std::string utf8Sample;          // the first such character, as UTF-8
    size_t utf8Line = 0;             // its line
    size_t lostLine = 0;             // the first line with a character code page 852 lacks
};

// Cuts bytes into lines; a UTF-8 file is read in code page 852 where it can
// be, so that its numbers and labels are checked as the author means them.
ListFileText CutListFile(std::string name, std::string path, std::string_view bytes);

// Where a script line stands, for a finding about it.
struct ScriptPlace {
    std::string file;
    size_t line = 0;
    size_t runnerLine = 0;
};

// Checks the list under label (any letter case) as command 155 reads it:
// the label, the header after it, its item count, and the items and their
// values. A missing label is told at the load line; the rest at the list
// file's lines.
void CheckList(const ListFileText& file, std::string_view label, const ScriptPlace& load,
               Findings& findings);
// Tells of a list file written in UTF-8 or holding a character code page
// 852 lacks.
void CheckListCharacters(const ListFileText& file, Findings& findings);

// Where a relative DOS name (LISTS\ITEMS.LST) lies in directory, matched as
// the runner matches names: each part exactly, else the first name in byte
// order that differs only in the letter case of a to z.
struct BesideName {
    bool rooted = false;       // the name has a root or a drive: not looked for
    std::string path;          // the host file, with "/"; empty when there is none
    bool folderFound = false;  // the folders of the name are there (or it has none)
    std::string nearName;      // a name in that folder a slip away, as the script would write it
};
BesideName FindBeside(const std::string& directory, std::string_view dosName);

// Converts a list file written in UTF-8 to code page 852 with CR LF line
// ends. False, with a message naming the line, for a character code page
// 852 lacks.
bool ConvertListFile(std::string_view source, std::string& text, std::string& error);
