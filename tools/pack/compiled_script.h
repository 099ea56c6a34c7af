// A script as the runner holds it, for the packer's checks: its lines cut
// as the runner's loader cuts them, each compiled into its fields, and the
// labels the lines define.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pack/check_report.h"

// One line as the runner stores it, with the source line it came from.
struct StoredLine {
    std::string text;   // without its line end
    size_t sourceLine;  // 1-based
};

// Cuts the text into lines exactly as the runner's loader does, the text
// after the last line end included.
std::vector<StoredLine> CutLikeRunner(std::string_view text);

// The fields of a compiled line, the last one also when no separator ends
// it.
std::vector<std::string> CompiledFields(std::string compiled);

struct CompiledScript {
    std::string file;                              // the script's path, for the findings
    std::vector<StoredLine> lines;                 // lines[n - 1] for runner line n
    std::vector<std::vector<std::string>> fields;  // the compiled fields of line n at n - 1
    std::map<std::string, size_t> labels;          // upper-case label: the first line defining it
    bool endsEmpty = false;  // the last line is the empty text after the final line end

    size_t Count() const { return fields.size(); }
    // The command number of line n; -1 for a comment or an error line.
    int Command(size_t n) const;
    bool CommentOrError(size_t n) const;
    bool IsError(size_t n) const;
    // The field i (0 the command number) of line n, or an empty text.
    const std::string& Field(size_t n, size_t i) const;
    // The first label line of label (any letter case); 0 when no line
    // defines it.
    size_t Label(const std::string& label) const;
    // The source text of line n after its command number.
    std::string_view Rest(size_t n) const;
    // The first line from n on that is no comment or error line; Count() + 1
    // when there is none.
    size_t NextCommand(size_t n) const;
    // A finding at line n, named by its source line.
    void Add(Findings& findings, std::string_view kind, size_t n, std::string text) const;
};

// The line that the label of the list field at line n leads to (its list:
// 130 to 134, 155 or 254 as a rule), comments passed over; 0 for no list
// field or a label no line defines.
size_t FieldListLine(const CompiledScript& script, size_t n);
// The item lines of the menu or list header at line h (130 to 134): the
// lines of its type up to the first other command, comments and error
// lines among them passed over, at most 768.
std::vector<size_t> ListItems(const CompiledScript& script, size_t h);

// Commands that pass over the next statement when they do not match.
bool IsCondition(int command);
// The jump commands 46, 120 and 174.
bool IsJump(int command);
// True when the statement at line n runs only as a condition before it
// allows: the line before it, comments passed over, is a condition.
bool IsConditional(const CompiledScript& script, size_t n);
