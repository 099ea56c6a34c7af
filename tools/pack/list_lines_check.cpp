// The lists a script shows: menus and the lists of list fields written in
// the script, and the lists that 155 lines read from list files.
#include <map>
#include <set>

#include "host/pack_file.h"
#include "pack/list_check.h"
#include "pack/script_checks.h"
#include "values/codepage.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

std::string Shown(std::string_view text) {
    return CodePageToUtf8(text);
}

// Turns the runner's line number n, counted from 1, into the number of the line in the script as
// written. n must be within the script, as it is used as an index.
std::string SourceLine(const CompiledScript& script, size_t n) {
    return std::to_string(script.lines[n - 1].sourceLine);
}

// Each list field's label must lead to a list: a header in the script, a
// 155 line or a 254 line.
void CheckFieldLabels(const CompiledScript& script, Findings& findings) {
    // Labels in upper case, so that several fields sharing a label, in whatever letter case, give
    // one finding at the first of them.
    std::set<std::string> told;
    for (size_t n = 1; n <= script.Count(); ++n) {
        const int command = script.Command(n);
        const std::string& label = script.Field(n, 4);
        if (command < 220 || command > 224 || label.empty()) continue;
        if (!told.insert(UpperText(label)).second) continue;
        // Label answers 0 when no line gives the label, as lines count from 1.
        if (script.Label(label) == 0) {
            script.Add(findings, "list-label-missing", n,
                       "no 173 line gives the list label '" + Shown(label) +
                           "': the runner shows \"Label: " + Shown(label) +
                           " not found!\" and the field takes typed values only; add 173 " +
                           Shown(label) + " before its list, or correct the label");
            continue;
        }
        // The line that the label leads to can lie past the last one when the label ends the
        // script, so it is compared with Count before SourceLine uses it as an index.
        const size_t list = FieldListLine(script, n);
        const int listCommand = script.Command(list);
        if (listCommand == 155 || listCommand == 254 || (listCommand >= 130 && listCommand <= 134))
            continue;
        const std::string at = list <= script.Count() ? SourceLine(script, list) : "past the end";
        script.Add(findings, "no-list-after-label", n,
                   "the list label '" + Shown(label) + "' leads to no list: the line after it, " +
                       "line " + at +
                       ", is no 130 to 134, 155 or 254 line, so the runner shows "
                       "\"Can't create data in line: " +
                       std::to_string(list) +
                       "\" and the field takes typed values only; put the list right after 173 " +
                       Shown(label));
    }
}

// Every header in the script, a menu's or a list field's: its items, of its
// own type, and its count.
void CheckScriptLists(const CompiledScript& script, Findings& findings) {
    std::map<size_t, size_t> fieldOf;  // a field list's header: the first field leading to it
    for (size_t n = 1; n <= script.Count(); ++n)
        if (const size_t list = FieldListLine(script, n)) fieldOf.emplace(list, n);
    for (size_t h = 1; h <= script.Count(); ++h) {
        const int command = script.Command(h);
        if (command < 130 || command > 134) continue;
        const std::vector<size_t> items = ListItems(script, h);
        // The first command after the list, or after the header when it has no items. It tells why
        // the list ended: another item type, one item too many, or simply other lines.
        const size_t next = script.NextCommand(items.empty() ? h + 1 : items.back() + 1);
        const int nextCommand = script.Command(next);
        const bool otherItem = nextCommand >= 150 && nextCommand <= 154;
        const auto field = fieldOf.find(h);
        // An item command is its header's plus 20: a 131 list takes 151 lines.
        const std::string own = std::to_string(command + 20);
        if (items.empty()) {
            const std::string cause = otherItem ? " (the " + std::to_string(nextCommand) +
                                                      " line after it is an item of "
                                                      "another type: a " +
                                                      std::to_string(command) + " list takes " +
                                                      own + " lines)"
                                                : "";
            // The effect differs by use. An empty field list leaves a field for typed values,
            // while an empty menu is passed over, so the two get different texts.
            if (field != fieldOf.end()) {
                script.Add(findings, "empty-list", h,
                           "the list of the field '" + Shown(script.Field(field->second, 5)) +
                               "' (line " + SourceLine(script, field->second) + ") has no items" +
                               cause + ": the field takes typed values only; write its items as " +
                               own + " lines right after the header");
            } else {
                script.Add(findings, "empty-list", h,
                           "the menu has no items" + cause +
                               ": the runner shows nothing and goes on with the next line; "
                               "write its items as " +
                               own + " lines right after it");
            }
            continue;
        }
        // This has to come before the otherItem test, which is true for items of the list's own
        // type as well. Exactly 768 items with one more of the same type behind them means that
        // the list was cut at the limit.
        if (items.size() == 768 && nextCommand == command + 20) {
            script.Add(findings, "list-too-long", next,
                       "the list at line " + SourceLine(script, h) +
                           " has more than 768 items: the runner offers the first 768 and runs "
                           "the others as lines out of place; move the list into a list file "
                           "under two labels");
        } else if (otherItem) {
            script.Add(findings, "list-item-type", next,
                       "a " + std::to_string(nextCommand) + " item after the items of the " +
                           std::to_string(command) + " list at line " + SourceLine(script, h) +
                           " ends it: the items from here on are left out; write them as " + own +
                           " lines");
        }
        // A copy, because ParseLongInt takes characters off its argument and the message shows the
        // field as written.
        std::string count = script.Field(h, 1);
        // A header in the script may do without a count; there is then nothing to compare.
        if (count.empty()) continue;
        TakeConversionError();
        const int32_t counted = ParseLongInt(count);
        // A first field that does not scan as a number gives no finding here, unlike in a list
        // file. A header that counts 5 over 4 items does.
        if (TakeConversionError() || size_t(counted) == items.size()) continue;
        script.Add(findings, "list-count", h,
                   "the header counts " + script.Field(h, 1) + " items, the list has " +
                       std::to_string(items.size()) +
                       ": an item may have been lost; otherwise correct the count");
    }
}

// The lists that 155 lines load from list files beside the script.
void CheckListFiles(const CompiledScript& script, const std::string& directory,
                    Findings& findings) {
    // Keeps a file once it is cut, so several 155 lines naming it cost one read and give one
    // finding about its characters.
    std::map<std::string, ListFileText> files;  // by host path
    // Pairs of host path and label in upper case. The path and not the name is the key, so two
    // spellings that lead to one file are checked once.
    std::set<std::pair<std::string, std::string>> checked;
    std::set<std::string> told;
    for (size_t n = 1; n <= script.Count(); ++n) {
        const std::string& name = script.Field(n, 1);
        // A 155 line with fewer than three fields is left out, before its name and label are used.
        if (script.Command(n) != 155 || script.fields[n - 1].size() < 3) continue;
        const std::string shownName = Shown(name);
        const BesideName beside = FindBeside(directory, name);
        if (beside.path.empty()) {
            // Files that were not found have no host path, so the name itself, in upper case,
            // keeps the finding from being repeated.
            if (!told.insert(UpperText(name)).second) continue;
            // Decides between a likely mistake and a file that may be in the player's folder. A
            // near name, or a folder in the name that does exist here, points to a mistake. A bare
            // name with nothing like it beside the script gets the milder finding.
            if (beside.folderFound &&
                (!beside.nearName.empty() || name.find_first_of("\\/") != std::string::npos)) {
                const size_t cut = shownName.find_last_of("\\/");
                const std::string where =
                    cut == std::string::npos ? "" : " in " + shownName.substr(0, cut + 1);
                script.Add(
                    findings, "list-file-missing", n,
                    "there is no " + shownName.substr(cut + 1) + where +
                        " beside the script, so the runner shows \"Can't open the data "
                        "file: " +
                        shownName + "\"; " +
                        (beside.nearName.empty() ? "correct the name, or put the file there"
                                                 : "did you mean " + Shown(beside.nearName) + "?"));
            } else {
                script.Add(findings, "list-not-checked", n,
                           "the list file " + shownName +
                               (beside.rooted ? " is named from a drive or the root"
                                              : " is not beside the script") +
                               ", so its list is not checked; the player's folder must hold it");
            }
            continue;
        }
        if (!checked.insert({beside.path, UpperText(script.Field(n, 2))}).second) continue;
        auto file = files.find(beside.path);
        if (file == files.end()) {
            std::string bytes;
            ReadWholeFile(beside.path, bytes);
            // The name as first written in the script stays with the file and appears in later
            // messages about it, whatever spelling those lines use.
            file = files.emplace(beside.path, CutListFile(name, beside.path, bytes)).first;
            CheckListCharacters(file->second, findings);
        }
        // Both numbers of the 155 line go along, for a label that is missing: the source line for
        // the finding's place and n as the runner counts.
        CheckList(file->second, script.Field(n, 2),
                  {script.file, script.lines[n - 1].sourceLine, n}, findings);
    }
}

}  // namespace

void CheckLists(const CompiledScript& script, const std::string& directory, Findings& findings) {
    CheckFieldLabels(script, findings);
    CheckScriptLists(script, findings);
    // An empty directory means that there is no place to look, so the 155 lines go unchecked. A
    // script in the current folder has to come with "." instead.
    if (!directory.empty()) CheckListFiles(script, directory, findings);
}
