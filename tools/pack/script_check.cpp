#include "pack/script_check.h"

#include <deque>
#include <map>
#include <set>

#include "host/pack_file.h"
#include "language/line_compiler.h"
#include "pack/list_check.h"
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

int CommandOf(const std::vector<std::string>& fields) {
    if (fields.empty() || fields[0].empty() || fields[0][0] < '0' || fields[0][0] > '9') return -1;
    return std::stoi(fields[0]);
}

bool IsJump(int command) {
    return command == 46 || command == 120 || command == 174;
}

// Commands after which the next statement may be passed over.
bool IsCondition(int command) {
    return (command >= 40 && command <= 45) || (command >= 110 && command <= 116) || command == 171;
}

// The compiled script, numbered from 1 as the runner numbers it.
struct Compiled {
    std::vector<std::vector<std::string>> fields;  // fields[n - 1] for line n
    std::map<std::string, size_t> labels;          // upper-case label: its first line
    size_t Count() const { return fields.size(); }
    int Command(size_t n) const { return CommandOf(fields[n - 1]); }
    bool CommentOrError(size_t n) const {
        return !fields[n - 1].empty() && IsCommentOrError(fields[n - 1][0]);
    }
    size_t Label(const std::string& label) const {
        const auto found = labels.find(UpperText(label));
        return found == labels.end() ? 0 : found->second;
    }
};

// The lines a run can reach from line 1, following the ways the loop moves
// on: the next line, a jump, a call and the line after it, and the line
// after a statement a condition passes over.
std::vector<bool> Reachable(const Compiled& script) {
    const size_t n = script.Count();
    std::vector<bool> reached(n + 2, false);
    std::deque<size_t> due = {1};
    auto reach = [&](size_t line) {
        if (line >= 1 && line <= n && !reached[line]) {
            reached[line] = true;
            due.push_back(line);
        }
    };
    reached[1] = n >= 1;
    while (!due.empty()) {
        const size_t line = due.front();
        due.pop_front();
        const std::vector<std::string>& fields = script.fields[line - 1];
        const int command = script.Command(line);
        if (!fields.empty() && fields[0] == "Error") continue;
        if (command == 172 || command == 178) continue;
        if (IsJump(command) || command == 177) {
            if (fields.size() >= 2) {
                if (const size_t target = script.Label(fields[1])) reach(target + 1);
            }
            if (command != 177) continue;
        }
        if (IsCondition(command)) {
            size_t c = line;
            while (c + 1 < n && script.CommentOrError(c + 1))
                ++c;
            if (c < n) ++c;
            reach(c + 1);
        }
        reach(line + 1);
    }
    return reached;
}

// The list fields' labels: each must lead to a list in the script, a 155
// line or a 254 line.
void CheckFieldLists(const Compiled& script, const std::vector<StoredLine>& lines,
                     std::ostream& out, CheckResult& result) {
    std::set<std::string> told;
    for (size_t line = 1; line <= script.Count(); ++line) {
        const int command = script.Command(line);
        const std::vector<std::string>& fields = script.fields[line - 1];
        if (command < 220 || command > 224 || fields.size() < 5) continue;
        const std::string label = UpperText(fields[4]);
        if (!told.insert(label).second) continue;
        const std::string where = Where(lines[line - 1], line);
        const size_t found = script.Label(label);
        if (found == 0) {
            out << "error: " << where << ": no 173 line gives the list label '"
                << CodePageToUtf8(fields[4])
                << "'; the runner shows \"Label: " << CodePageToUtf8(fields[4])
                << " not found!\" and the field takes typed values only\n";
            ++result.errors;
            continue;
        }
        size_t list = found + 1;
        while (list < script.Count() && script.CommentOrError(list))
            ++list;
        const int listCommand = list <= script.Count() ? script.Command(list) : -1;
        if (listCommand == 155 || listCommand == 254 || (listCommand >= 130 && listCommand <= 134))
            continue;
        out << "error: " << where << ": the list label '" << CodePageToUtf8(fields[4])
            << "' leads to no list: the line after it, line " << list
            << ", is no 130 to 134, 155 or 254 line\n";
        ++result.errors;
    }
}

// The lists that 155 lines load from list files beside the script.
void CheckListFiles(const Compiled& script, const std::vector<StoredLine>& lines,
                    const std::string& directory, std::ostream& out, CheckResult& result) {
    std::map<std::string, ListFileText> files;  // by host path
    std::set<std::pair<std::string, std::string>> checked;
    for (size_t line = 1; line <= script.Count(); ++line) {
        const std::vector<std::string>& fields = script.fields[line - 1];
        if (script.Command(line) != 155 || fields.size() < 3) continue;
        const std::string& name = fields[1];
        const std::string shownName = CodePageToUtf8(name);
        const std::string path = FindBeside(directory, name);
        if (path.empty()) {
            out << "note: " << Where(lines[line - 1], line) << ": the list file '" << shownName
                << "' is not beside the script; its list is not checked\n";
            continue;
        }
        if (!checked.insert({path, UpperText(fields[2])}).second) continue;
        auto file = files.find(path);
        if (file == files.end()) {
            std::string bytes;
            ReadWholeFile(path, bytes);
            file = files.emplace(path, CutListFile(shownName, bytes)).first;
            const ListFileText& text = file->second;
            if (text.utf8 && text.lostLine != 0) {
                out << "warning: " << shownName << " line " << text.lostLine
                    << ": the file reads as UTF-8, but this line holds a character that code "
                       "page 852, the runner's character set, lacks\n";
                ++result.warnings;
            } else if (text.utf8) {
                out << "warning: " << shownName << " is written in UTF-8, but the runner reads "
                    << "list files in code page 852 and would show '" << text.utf8Sample << "' as '"
                    << CodePageToUtf8(text.utf8Sample)
                    << "'; convert it for the player with: halvane-pack list " << path
                    << " -o OUTPUT\n";
                ++result.warnings;
            }
        }
        const ListCheckCount count = CheckList(file->second, fields[2], out);
        result.errors += count.errors;
        result.warnings += count.warnings;
    }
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

CheckResult CheckScript(std::string_view text, bool verbose, std::ostream& out,
                        const std::string& scriptDirectory) {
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

    // The empty text after the last line end is always stored; it is not the
    // author's line, but the run may reach it.
    const bool endsEmpty = lines.size() > 1 && lines.back().text.empty();
    const size_t kept = std::min(lines.size(), kMostStoredLines);
    const size_t dropped = lines.size() - kept - (lines.size() > kept && endsEmpty ? 1 : 0);
    if (dropped > 0) {
        out << "error: " << Where(lines[kept], kept + 1) << ": the runner keeps "
            << kMostStoredLines << " lines; this line and the " << dropped - 1
            << " after it are dropped\n";
        ++result.errors;
    }

    Compiled script;
    script.fields.resize(kept);
    for (size_t i = 0; i < kept; ++i) {
        CompileFault fault = CompileFault::None;
        const std::string compiled = CompileLine(lines[i].text, fault);
        if (verbose) out << Where(lines[i], i + 1) << ": " << Shown(compiled) << "\n";
        script.fields[i] = Fields(compiled);
        const std::vector<std::string>& fields = script.fields[i];
        if (fields.size() >= 2 && fields[0] == "173")
            script.labels.emplace(UpperText(fields[1]), i + 1);
        const std::string_view source = lines[i].text;
        const bool trailing = i + 1 == lines.size() && endsEmpty;
        // The runner takes a name with a zero byte for no file at all.
        if (source.find('\0') != std::string_view::npos) {
            out << "warning: " << Where(lines[i], i + 1)
                << ": holds a zero byte; a file name with one names no file\n";
            ++result.warnings;
        }
        if (fault != CompileFault::None && !trailing) {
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
    for (size_t line = 1; line <= kept; ++line) {
        const std::vector<std::string>& fields = script.fields[line - 1];
        const int command = script.Command(line);
        if (fields.size() < 2 || !(IsJump(command) || command == 177)) continue;
        if (script.Label(fields[1])) continue;
        out << "warning: " << Where(lines[line - 1], line) << ": "
            << (command == 177 ? "call" : "jump") << " to label '" << CodePageToUtf8(fields[1])
            << "' that no line defines\n";
        ++result.warnings;
    }
    CheckFieldLists(script, lines, out, result);
    if (!scriptDirectory.empty()) CheckListFiles(script, lines, scriptDirectory, out, result);

    if (endsEmpty && kept == lines.size() && Reachable(script)[kept]) {
        result.endWarning = "warning: the final line end gives the runner an empty last line " +
                            std::to_string(kept) +
                            ", which the script reaches: the run ends there with \"Not defined "
                            "function in line: " +
                            std::to_string(kept) +
                            "\"; end the script with 172, or drop the final line end";
        out << result.endWarning << "\n";
        ++result.warnings;
    }
    return result;
}
