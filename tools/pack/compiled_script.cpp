/*
 * Cuts script text into stored lines, splits compiled lines into fields, and answers questions
 * about the result by runner line number. Those numbers start at 1 and the vectors at 0, hence the
 * n - 1 throughout. Command, Field, CommentOrError and IsError accept a number out of range, so a
 * loop may look one line past the end; Rest and Add index the lines directly and need an existing
 * line.
 */
#include "pack/compiled_script.h"

#include "language/line_compiler.h"
#include "package/package_format.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

constexpr char kSeparator = char(0xFF);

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

std::vector<std::string> CompiledFields(std::string compiled) {
    std::vector<std::string> fields;
    // An empty field between two separators is kept, but a separator at the very end adds none, as
    // nothing is left to cut.
    while (!compiled.empty()) {
        const size_t cut = compiled.find(kSeparator);
        fields.push_back(compiled.substr(0, cut));
        if (cut == std::string::npos) break;
        compiled.erase(0, cut + 1);
    }
    return fields;
}

int CompiledScript::Command(size_t n) const {
    if (n < 1 || n > Count()) return -1;
    const std::vector<std::string>& f = fields[n - 1];
    // A line without fields gives -1 here but is no comment or error to CommentOrError, so
    // NextCommand stops at it.
    if (f.empty() || f[0].empty() || f[0][0] < '0' || f[0][0] > '9') return -1;
    return std::stoi(f[0]);
}

bool CompiledScript::CommentOrError(size_t n) const {
    return n >= 1 && n <= Count() && !fields[n - 1].empty() && IsCommentOrError(fields[n - 1][0]);
}

bool CompiledScript::IsError(size_t n) const {
    return n >= 1 && n <= Count() && !fields[n - 1].empty() && fields[n - 1][0] == kErrorForm;
}

const std::string& CompiledScript::Field(size_t n, size_t i) const {
    static const std::string kNone;
    if (n < 1 || n > Count() || i >= fields[n - 1].size()) return kNone;
    return fields[n - 1][i];
}

size_t CompiledScript::Label(const std::string& label) const {
    const auto found = labels.find(UpperText(label));
    return found == labels.end() ? 0 : found->second;
}

std::string_view CompiledScript::Rest(size_t n) const {
    std::string_view rest = lines[n - 1].text;
    ParseCommandNumber(rest);
    return rest;
}

size_t CompiledScript::NextCommand(size_t n) const {
    while (n <= Count() && CommentOrError(n))
        ++n;
    return n;
}

void CompiledScript::Add(Findings& findings, std::string_view kind, size_t n,
                         std::string text) const {
    findings.Add(kind, file, lines[n - 1].sourceLine, std::move(text), n);
}

size_t FieldListLine(const CompiledScript& script, size_t n) {
    const int command = script.Command(n);
    if (command < 220 || command > 224) return 0;
    const size_t label = script.Label(script.Field(n, 4));
    // When only comments or nothing follow the label, this is Count() + 1, for which Command
    // returns -1.
    return label == 0 ? 0 : script.NextCommand(label + 1);
}

std::vector<size_t> ListItems(const CompiledScript& script, size_t h) {
    constexpr size_t kMostItems = 768;
    std::vector<size_t> items;
    // Item numbers lie 20 above their header's: under 130 the lines of 150 are collected.
    const int item = script.Command(h) + 20;
    for (size_t n = script.NextCommand(h + 1);
         n <= script.Count() && script.Command(n) == item && items.size() < kMostItems;
         n = script.NextCommand(n + 1))
        items.push_back(n);
    return items;
}

bool IsCondition(int command) {
    return (command >= 40 && command <= 45) || (command >= 110 && command <= 116) || command == 171;
}

bool IsJump(int command) {
    return command == 46 || command == 120 || command == 174;
}

bool IsConditional(const CompiledScript& script, size_t n) {
    size_t before = n - 1;
    while (before >= 1 && script.CommentOrError(before))
        --before;
    return before >= 1 && IsCondition(script.Command(before));
}
