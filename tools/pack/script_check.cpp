#include "pack/script_check.h"

#include <algorithm>

#include "language/line_compiler.h"
#include "pack/compiled_script.h"
#include "pack/script_checks.h"
#include "package/package_format.h"
#include "values/codepage.h"
#include "values/text_fields.h"

namespace {

// The byte between the fields of a compiled line. The cast lets it compare equal to a string's
// bytes where char is signed.
constexpr char kSeparator = char(0xFF);

// The compiled line for people: separators shown as a double bar.
std::string Shown(std::string_view compiled) {
    std::string out;
    for (char c : compiled) {
        if (c == kSeparator) {
            out += "\u2016";
        } else {
            out += CodePageToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

// Why a line is an error line, what the runner does there and what to
// write instead.
std::string FaultText(CompileFault fault, std::string_view source, size_t line) {
    const std::string quoted = "'" + CodePageToUtf8(source) + "'";
    const std::string stops =
        ": the run stops here with \"Not defined function in line: " + std::to_string(line) + "\"";
    switch (fault) {
        case CompileFault::NoCommandNumber:
            if (source.empty())
                return "an empty line is no command" + stops +
                       "; remove it, or write ; for an empty comment";
            return quoted + " has no command number" + stops +
                   "; begin it with one, or with ; for a comment";
        case CompileFault::UnknownCommand:
            return "no command has the number of " + quoted + stops +
                   "; use a command number of the reference";
        case CompileFault::BadNumber:
            return "a number of " + quoted + " does not scan" + stops +
                   "; write it in decimal, or in hex after $, with no letters in it";
        case CompileFault::AskMarkerNotTaken:
            return "the command of " + quoted + " takes no <?>" + stops + "; give the value itself";
        case CompileFault::NoLabel:
            return quoted + " names no label" + stops + "; write the label after the number";
        case CompileFault::None:
            break;
    }
    return {};
}

constexpr std::string_view FaultKind(CompileFault fault) {
    switch (fault) {
        case CompileFault::NoCommandNumber:
            return "no-command-number";
        case CompileFault::UnknownCommand:
            return "unknown-command";
        case CompileFault::BadNumber:
            return "bad-number";
        case CompileFault::AskMarkerNotTaken:
            return "ask-marker";
        case CompileFault::NoLabel:
            return "no-label";
        case CompileFault::None:
            break;
    }
    return {};
}

// Source lines that the runner cuts: longer than 255 characters, or so
// long that their line end falls apart.
void CheckLineLengths(std::string_view text, const std::string& file, Findings& findings) {
    size_t sourceLine = 1;
    size_t length = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == '\n';
        if (!end) {
            ++length;
            continue;
        }
        if (i < text.size() && length > 0 && text[i - 1] == '\r') --length;
        // The runner stores a line at 255 characters: a longer line is cut,
        // and the CR LF of a line of 254 or 255 characters falls apart.
        const bool ended = i < text.size();
        const std::string has = "the line has " + std::to_string(length) + " characters; ";
        if (length > kPendingLimit) {
            findings.Add("cut-line", file, sourceLine,
                         has +
                             "the runner cuts it after every 255 into lines of their own: "
                             "break it into shorter lines");
        } else if (ended && length == kPendingLimit) {
            findings.Add("cut-line", file, sourceLine,
                         has +
                             "the runner stores its line end as an extra empty line: "
                             "shorten it by a character");
        } else if (ended && length == kPendingLimit - 1) {
            findings.Add("cut-line", file, sourceLine,
                         has +
                             "the runner carries its line end into the next line: "
                             "shorten it by two characters");
        }
        ++sourceLine;
        length = 0;
    }
}

}  // namespace

CheckResult CheckScript(std::string_view text, const std::string& file,
                        const std::string& scriptDirectory, bool forWeb) {
    CompiledScript script;
    script.file = file;
    script.lines = CutLikeRunner(text);
    CheckResult result;
    result.lines = script.lines.size();
    Findings& findings = result.findings;
    CheckLineLengths(text, file, findings);

    // The empty text after the last line end is always stored; it is not the
    // author's line, but the run may reach it.
    const size_t all = script.lines.size();
    const bool endsEmpty = all > 1 && script.lines.back().text.empty();
    const size_t kept = std::min(all, kMostStoredLines);
    const size_t dropped = all - kept - (all > kept && endsEmpty ? 1 : 0);
    if (dropped > 0) {
        findings.Add("dropped-lines", file, script.lines[kept].sourceLine,
                     "the runner keeps " + std::to_string(kMostStoredLines) +
                         " lines; this line and the " + std::to_string(dropped - 1) +
                         " after it are dropped: shorten the script, or move its long lists "
                         "into list files",
                     kept + 1);
    }
    script.lines.resize(kept);
    script.endsEmpty = endsEmpty && kept == all;

    script.fields.resize(kept);
    for (size_t i = 0; i < kept; ++i) {
        const size_t n = i + 1;
        CompileFault fault = CompileFault::None;
        const std::string compiled = CompileLine(script.lines[i].text, fault);
        result.compiled +=
            file + ":" + std::to_string(script.lines[i].sourceLine) + ": " + Shown(compiled) + "\n";
        script.fields[i] = CompiledFields(compiled);
        if (script.Command(n) == 173 && script.fields[i].size() >= 2)
            script.labels.emplace(UpperText(script.fields[i][1]), n);
        const std::string_view source = script.lines[i].text;
        // The runner takes a name with a zero byte for no file at all.
        if (source.find('\0') != std::string_view::npos) {
            script.Add(findings, "zero-byte", n,
                       "the line holds a zero byte: a file name with one names no file; remove "
                       "it");
        }
        const bool trailing = n == kept && script.endsEmpty;
        if (fault != CompileFault::None && !trailing)
            script.Add(findings, FaultKind(fault), n, FaultText(fault, source, n));
    }
    CheckFlow(script, findings);
    CheckLists(script, scriptDirectory, findings);
    CheckRecords(script, findings);
    CheckNumbers(script, findings);
    CheckExtensions(script, findings);
    if (forWeb) CheckWebPrograms(script, findings);
    return result;
}
