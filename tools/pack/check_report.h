// What halvane-pack check finds: each finding with its place, its check's
// name and severity, and the cause with the fix; printed in the
// FILE:LINE: SEVERITY: TEXT form that editors and CI read, or as JSON.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

enum class Severity : uint8_t {
    Error,    // the run stops, or a part of the editor cannot work
    Warning,  // the script runs, but not as its author most likely meant
    Note,     // worth knowing: an extension, a file not checked
};

// Every check by name, with its severity; docs/reference.md has an entry
// for each ("What check reports").
struct CheckKind {
    std::string_view name;
    Severity severity;
};

inline constexpr std::array kCheckKinds = {
    CheckKind{"no-command-number", Severity::Error},
    CheckKind{"unknown-command", Severity::Error},
    CheckKind{"bad-number", Severity::Error},
    CheckKind{"bad-argument", Severity::Error},
    CheckKind{"ask-marker", Severity::Error},
    CheckKind{"no-label", Severity::Error},
    CheckKind{"dropped-lines", Severity::Error},
    CheckKind{"list-label-missing", Severity::Error},
    CheckKind{"no-list-after-label", Severity::Error},
    CheckKind{"empty-list", Severity::Error},
    CheckKind{"list-file-missing", Severity::Error},
    CheckKind{"list-file-label", Severity::Error},
    CheckKind{"list-file-header", Severity::Error},
    CheckKind{"list-file-value", Severity::Error},
    CheckKind{"cut-line", Severity::Warning},
    CheckKind{"zero-byte", Severity::Warning},
    CheckKind{"missing-label", Severity::Warning},
    CheckKind{"duplicate-label", Severity::Warning},
    CheckKind{"runs-on", Severity::Warning},
    CheckKind{"empty-last-line", Severity::Warning},
    CheckKind{"glued-number", Severity::Warning},
    CheckKind{"words-before-number", Severity::Warning},
    CheckKind{"number-fit", Severity::Warning},
    CheckKind{"bounds-order", Severity::Warning},
    CheckKind{"field-past-record", Severity::Warning},
    CheckKind{"name-past-record", Severity::Warning},
    CheckKind{"list-item-type", Severity::Warning},
    CheckKind{"list-count", Severity::Warning},
    CheckKind{"list-too-long", Severity::Warning},
    CheckKind{"list-utf8", Severity::Warning},
    CheckKind{"web-program", Severity::Warning},
    CheckKind{"extension", Severity::Note},
    CheckKind{"list-not-checked", Severity::Note},
};

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;       // the script or a list file, as a path from where check runs
    size_t line = 0;        // 1-based line of that file; 0 for the file as a whole
    size_t runnerLine = 0;  // the runner's number of a script line, where it differs
    std::string_view kind;  // a name of kCheckKinds
    std::string text;       // the cause and the fix, in one sentence
};

// The findings of one check, counted by severity.
struct Findings {
    std::vector<Diagnostic> list;
    size_t errors = 0, warnings = 0, notes = 0;

    // Adds a finding of the check named kind, at line of file.
    void Add(std::string_view kind, const std::string& file, size_t line, std::string text,
             size_t runnerLine = 0);
};

// The severity's word: "error", "warning", "note".
std::string_view SeverityWord(Severity severity);
// The severity of the check named kind; Error for a name not in the table.
Severity KindSeverity(std::string_view kind);

// The findings sorted by file (the script first, then the others in the
// order they were first named) and line, as one line each:
// FILE:LINE: SEVERITY: TEXT [kind].
void PrintFindings(const Findings& findings, const std::string& script, std::ostream& out);
// The same as one JSON object: the script, its line count, the counts and
// the findings, each with file, line, runnerLine, severity, kind and
// message.
void PrintFindingsJson(const Findings& findings, const std::string& script, size_t lines,
                       std::ostream& out);
