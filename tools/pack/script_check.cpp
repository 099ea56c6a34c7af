#include "pack/script_check.h"

#include <set>

#include "language/line_compiler.h"
#include "package/package_format.h"
#include "values/codepage.h"
#include "values/text_fields.h"

namespace {

constexpr char kSeparator = char(0xFF);

std::string_view FaultWords(CompileFault fault) {
    switch (fault) {
        case CompileFault::None:
            return "";
        case CompileFault::NoCommandNumber:
            return "no command number";
        case CompileFault::UnknownCommand:
            return "unknown command number";
        case CompileFault::BadNumber:
            return "a number that does not scan";
        case CompileFault::AskMarkerNotTaken:
            return "the ask marker <?> where the command does not take it";
        case CompileFault::NoLabel:
            return "a label command without a label";
    }
    return "";
}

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

std::string Where(const StoredLine& line, size_t number) {
    std::string where = "line " + std::to_string(line.sourceLine);
    if (line.sourceLine != number) where += " (runner line " + std::to_string(number) + ")";
    return where;
}

std::vector<std::string> Fields(std::string compiled) {
    std::vector<std::string> fields;
    while (!compiled.empty()) {
        const size_t cut = compiled.find(kSeparator);
        fields.push_back(compiled.substr(0, cut));
        if (cut == std::string::npos) break;
        compiled.erase(0, cut + 1);
    }
    return fields;
}

}  // namespace

std::vector<StoredLine> CutLikeRunner(std::string_view text) {
    std::vector<StoredLine> lines;
    std::string pending;
    size_t lineEnds = 0;  // LF bytes before the current byte
    size_t pieceLine = 1;
    auto store = [&]() {
        lines.push_back({std::string(StripLineEnd(pending)), pieceLine});
        pending.clear();
    };
    for (char c : text) {
        // A piece belongs to the source line of its first byte that is not a
        // line end carried over from the line before.
        if (pending.empty() || (pending == "\n" && c != '\n')) pieceLine = lineEnds + 1;
        if (AppendPendingByte(pending, uint8_t(c))) store();
        if (c == '\n') ++lineEnds;
    }
    if (pending.empty()) pieceLine = lineEnds + 1;
    store();
    return lines;
}

CheckResult CheckScript(std::string_view text, bool verbose, std::ostream& out) {
    const std::vector<StoredLine> lines = CutLikeRunner(text);
    CheckResult result;
    result.lines = lines.size();

    // Source line lengths, for the lines the runner cuts.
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
        if (length > kPendingLimit) {
            out << "warning: line " << sourceLine << " has " << length
                << " characters; the runner cuts it after every 255 into lines of their own\n";
            ++result.warnings;
        } else if (ended && length == kPendingLimit) {
            out << "warning: line " << sourceLine
                << " has 255 characters; the runner stores its line end as an extra empty line\n";
            ++result.warnings;
        } else if (ended && length == kPendingLimit - 1) {
            out << "warning: line " << sourceLine
                << " has 254 characters; the runner carries its line end into the next line\n";
            ++result.warnings;
        }
        ++sourceLine;
        length = 0;
    }

    std::set<std::string> labels;
    std::vector<std::string> compiled(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        CompileFault fault = CompileFault::None;
        compiled[i] = CompileLine(lines[i].text, fault);
        if (verbose) out << Where(lines[i], i + 1) << ": " << Shown(compiled[i]) << "\n";
        const std::vector<std::string> fields = Fields(compiled[i]);
        if (fields.size() >= 2 && fields[0] == "173") labels.insert(UpperText(fields[1]));
        // The empty text after the last line end is always stored; it is
        // not the author's line.
        const bool trailing = i + 1 == lines.size() && lines[i].text.empty() && i > 0;
        // The runner takes a name with a zero byte for no file at all.
        if (lines[i].text.find('\0') != std::string::npos) {
            out << "warning: " << Where(lines[i], i + 1)
                << ": holds a zero byte; a file name with one names no file\n";
            ++result.warnings;
        }
        if (fault != CompileFault::None && !trailing) {
            std::string_view source = lines[i].text;
            out << "error: " << Where(lines[i], i + 1) << ": " << FaultWords(fault);
            if (source.empty()) {
                out << " (empty line)";
            } else {
                out << ": " << CodePageToUtf8(source);
            }
            out << "\n";
            ++result.errors;
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Fields(compiled[i]);
        if (fields.size() < 2) continue;
        const std::string& command = fields[0];
        if (command != "46" && command != "120" && command != "174" && command != "177") continue;
        if (labels.count(UpperText(fields[1]))) continue;
        out << "warning: " << Where(lines[i], i + 1) << ": " << (command == "177" ? "call" : "jump")
            << " to label '" << CodePageToUtf8(fields[1]) << "' that no line defines\n";
        ++result.warnings;
    }
    return result;
}
