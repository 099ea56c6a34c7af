/*
 * Collects the findings of a check and prints them as lines of text or as one JSON object.
 * Findings::Add takes the severity from the kind and raises the matching counter as it appends, so
 * counts and list agree as long as findings enter through it. Both printers walk the order made by
 * Sorted, which leaves the list itself unchanged, and the JSON printer takes its totals from the
 * counters.
 */
#include "pack/check_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The findings in their printed order.
std::vector<const Diagnostic*> Sorted(const Findings& findings, const std::string& script) {
    std::map<std::string, size_t> fileOrder = {{script, 0}};
    // A file already in the map keeps its number, so the numbers have no gaps: with the script at
    // 0, findings in A, B, A give A 1 and B 2.
    for (const Diagnostic& d : findings.list)
        fileOrder.emplace(d.file, fileOrder.size());
    std::vector<const Diagnostic*> sorted;
    for (const Diagnostic& d : findings.list)
        sorted.push_back(&d);
    // Findings on the same line compare equal, and the stable sort keeps them in the order they
    // were added.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic* a, const Diagnostic* b) {
        const size_t fileA = fileOrder[a->file], fileB = fileOrder[b->file];
        return fileA != fileB ? fileA < fileB : a->line < b->line;
    });
    return sorted;
}

// A JSON string: the text is UTF-8 already; quotes, backslashes and control
// bytes are escaped.
std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

void Findings::Add(std::string_view kind, const std::string& file, size_t line, std::string text,
                   size_t runnerLine) {
    Diagnostic d;
    d.severity = KindSeverity(kind);
    d.file = file;
    d.line = line;
    d.runnerLine = runnerLine;
    // Only a view is kept, so the characters behind kind must outlive the finding.
    d.kind = kind;
    d.text = std::move(text);
    switch (d.severity) {
        case Severity::Error:
            ++errors;
            break;
        case Severity::Warning:
            ++warnings;
            break;
        case Severity::Note:
            ++notes;
            break;
    }
    list.push_back(std::move(d));
}

std::string_view SeverityWord(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "error";
}

Severity KindSeverity(std::string_view kind) {
    for (const CheckKind& k : kCheckKinds)
        if (k.name == kind) return k.severity;
    return Severity::Error;
}

void PrintFindings(const Findings& findings, const std::string& script, std::ostream& out) {
    for (const Diagnostic* d : Sorted(findings, script)) {
        out << d->file;
        if (d->line > 0) out << ":" << d->line;
        out << ": " << SeverityWord(d->severity) << ": " << d->text;
        // A runner line of 0 means none was given.
        if (d->runnerLine != 0 && d->runnerLine != d->line)
            out << " (runner line " << d->runnerLine << ")";
        out << " [" << d->kind << "]\n";
    }
}

void PrintFindingsJson(const Findings& findings, const std::string& script, size_t lines,
                       std::ostream& out) {
    out << "{\"script\": " << Json(script) << ", \"lines\": " << lines
        << ", \"errors\": " << findings.errors << ", \"warnings\": " << findings.warnings
        << ", \"notes\": " << findings.notes << ", \"findings\": [";
    const char* comma = "";
    for (const Diagnostic* d : Sorted(findings, script)) {
        out << comma << "\n  {\"file\": " << Json(d->file) << ", \"line\": " << d->line;
        // Findings in other files get no runnerLine; for the script a 0 falls back to the source
        // line.
        if (d->file == script)
            out << ", \"runnerLine\": " << (d->runnerLine ? d->runnerLine : d->line);
        out << ", \"severity\": \"" << SeverityWord(d->severity) << "\", \"kind\": \"" << d->kind
            << "\", \"message\": " << Json(d->text) << "}";
        comma = ",";
    }
    out << (findings.list.empty() ? "]}\n" : "\n]}\n");
}
