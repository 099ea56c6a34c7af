// How the run moves through the script: jumps and their labels, the
// actions a menu branches to, and the empty line after the last one.
#include <algorithm>
#include <deque>
#include <set>

#include "pack/script_checks.h"
#include "values/codepage.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

namespace {

std::string Shown(std::string_view text) {
    return CodePageToUtf8(text);
}

// The lines a run can reach from line 1, following the ways the loop moves
// on: the next line, a jump, a call and the line after it, and the line
// after a statement a condition passes over.
std::vector<bool> Reachable(const CompiledScript& script) {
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
        const int command = script.Command(line);
        if (script.IsError(line)) continue;
        if (command == 172 || command == 178) continue;
        if (IsJump(command) || command == 177) {
            if (const size_t target = script.Label(script.Field(line, 1))) reach(target + 1);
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

void CheckJumpLabels(const CompiledScript& script, Findings& findings) {
    for (size_t n = 1; n <= script.Count(); ++n) {
        const int command = script.Command(n);
        const std::string& label = script.Field(n, 1);
        if (label.empty() || !(IsJump(command) || command == 177) || script.Label(label)) continue;
        script.Add(findings, "missing-label", n,
                   std::string(command == 177 ? "call" : "jump") + " to the label '" +
                       Shown(label) +
                       "' that no line defines: the run stops here with \"label: " + Shown(label) +
                       " not found\"; add a line 173 " + Shown(label) + ", or correct the name");
    }
}

// A label is its first word only: "173 Find lump" and "173 Find name" are
// both Find, and the second is never reached.
void CheckDuplicateLabels(const CompiledScript& script, Findings& findings) {
    for (size_t n = 1; n <= script.Count(); ++n) {
        if (script.Command(n) != 173) continue;
        const size_t first = script.Label(script.Field(n, 1));
        if (first == 0 || first == n) continue;
        auto words = [&](size_t line) {
            return TrimSpaces(script.Rest(line)) != script.Field(line, 1);
        };
        const bool firstWord = words(n) || words(first);
        const std::string why = firstWord ? ", as a label is its first word only"
                                : script.Field(n, 1) != script.Field(first, 1)
                                    ? ", as labels are compared without regard to letter case"
                                    : "";
        script.Add(findings, "duplicate-label", n,
                   "'" + Shown(script.lines[n - 1].text) + "' defines the label " +
                       Shown(UpperText(script.Field(n, 1))) + " again" + why + " (line " +
                       std::to_string(script.lines[first - 1].sourceLine) + ", '" +
                       Shown(script.lines[first - 1].text) +
                       "', defines it first): no jump or list field reaches this one; give it "
                       "a " +
                       (firstWord ? "one-word " : "") + "name of its own");
    }
}

// A menu and the compares with jumps that follow it.
struct Menu {
    size_t line = 0;
    std::string label;                 // upper case; empty when no label line leads to it
    std::set<std::string> actions;     // the labels its jumps go to, upper case
    size_t fallThrough = 0;            // the first line after its compares
    bool everyChoiceBranches = false;  // a compare for every item's value
};

// The menus of the script: 130 to 134 and 155 lines that no list field
// leads to, each with the compare and jump pairs right after it.
std::vector<Menu> Menus(const CompiledScript& script) {
    std::set<size_t> fieldLists;
    for (size_t n = 1; n <= script.Count(); ++n)
        if (const size_t list = FieldListLine(script, n)) fieldLists.insert(list);
    std::vector<Menu> menus;
    for (size_t h = 1; h <= script.Count(); ++h) {
        const int command = script.Command(h);
        const bool header = command >= 130 && command <= 134;
        if ((!header && command != 155) || fieldLists.count(h)) continue;
        Menu menu;
        menu.line = h;
        size_t before = h - 1;
        while (before >= 1 && script.CommentOrError(before))
            --before;
        if (before >= 1 && script.Command(before) == 173)
            menu.label = UpperText(script.Field(before, 1));
        std::set<int32_t> values;
        size_t after = h + 1;
        if (header) {
            for (size_t item : ListItems(script, h)) {
                std::string value = script.Field(item, 1);
                values.insert(ParseLongInt(value));
                after = item + 1;
            }
        }
        TakeConversionError();
        const int compare = header ? command - 20 : -1;  // 130 is compared by 110
        std::set<int32_t> compared;
        size_t n = script.NextCommand(after);
        while (n <= script.Count() && script.Command(n) >= 110 && script.Command(n) <= 115) {
            const size_t jump = script.NextCommand(n + 1);
            if (!IsJump(script.Command(jump))) break;
            if (script.Command(n) == compare) {
                std::string value = script.Field(n, 1);
                const int32_t scanned = ParseTyped(compare - 109, value);
                if (!TakeConversionError()) compared.insert(scanned);
            }
            menu.actions.insert(UpperText(script.Field(jump, 1)));
            n = script.NextCommand(jump + 1);
        }
        menu.fallThrough = n;
        menu.everyChoiceBranches =
            header && !values.empty() &&
            std::includes(compared.begin(), compared.end(), values.begin(), values.end());
        if (!menu.actions.empty()) menus.push_back(menu);
    }
    return menus;
}

// Follows the run from line from while it goes on line by line; the line of
// a label it runs into that belongs to another action or menu, or 0 when a
// jump, an end or a return comes first.
size_t RunsInto(const CompiledScript& script, size_t from, const std::string& own,
                const std::string& ownMenu, const std::set<std::string>& actions,
                const std::set<std::string>& menuLabels) {
    for (size_t n = from; n <= script.Count(); ++n) {
        if (script.IsError(n)) return 0;
        if (script.CommentOrError(n)) continue;
        const int command = script.Command(n);
        if (command == 172 || command == 178) return 0;
        if (IsJump(command) && !IsConditional(script, n)) return 0;
        if (command != 173) continue;
        const std::string label = UpperText(script.Field(n, 1));
        if (label == own || label == ownMenu) continue;
        if (actions.count(label) || menuLabels.count(label)) return n;
    }
    return 0;
}

// A menu's action must end with a jump (back to the menu, as a rule) or
// 172; one that does not runs on into whatever follows it.
void CheckActionsEnd(const CompiledScript& script, Findings& findings) {
    const std::vector<Menu> menus = Menus(script);
    std::set<std::string> actions, menuLabels;
    for (const Menu& menu : menus) {
        actions.insert(menu.actions.begin(), menu.actions.end());
        if (!menu.label.empty()) menuLabels.insert(menu.label);
    }
    // "the action Find", or "the menu Things" for the label of a menu.
    auto labelOf = [&](size_t n) {
        const bool menu = menuLabels.count(UpperText(script.Field(n, 1))) &&
                          !actions.count(UpperText(script.Field(n, 1)));
        return (menu ? "the menu " : "the action ") + Shown(script.Field(n, 1));
    };
    auto back = [&](const Menu& menu) {
        return menu.label.empty() ? std::string("a jump")
                                  : "120 " + Shown(script.Field(script.Label(menu.label), 1));
    };
    std::set<size_t> told;
    for (const Menu& menu : menus) {
        const std::string menuAt =
            "the menu at line " + std::to_string(script.lines[menu.line - 1].sourceLine);
        for (const std::string& action : menu.actions) {
            const size_t start = script.Label(action);
            if (start == 0) continue;
            const size_t into =
                RunsInto(script, start + 1, action, menu.label, actions, menuLabels);
            if (into == 0 || !told.insert(into).second) continue;
            script.Add(findings, "runs-on", into,
                       labelOf(start) + " of " + menuAt + " runs on into " + labelOf(into) +
                           " here, as no jump or 172 ends it: end it with " + back(menu) +
                           " (or 172) before this line");
        }
        if (menu.everyChoiceBranches) continue;
        const size_t into =
            RunsInto(script, menu.fallThrough, "", menu.label, menu.actions, menuLabels);
        if (into == 0 || !told.insert(into).second) continue;
        script.Add(findings, "runs-on", into,
                   "when the choice matches none of the compares after " + menuAt +
                       ", the run goes on into " + labelOf(into) +
                       " here: end the compares with 172 or a jump");
    }
}

}  // namespace

void CheckFlow(const CompiledScript& script, Findings& findings) {
    CheckJumpLabels(script, findings);
    CheckDuplicateLabels(script, findings);
    CheckActionsEnd(script, findings);
    const size_t last = script.Count();
    if (script.endsEmpty && last > 0 && Reachable(script)[last]) {
        script.Add(findings, "empty-last-line", last,
                   "the final line end gives the runner an empty last line " +
                       std::to_string(last) +
                       ", which the script reaches: the run ends there with \"Not defined "
                       "function in line: " +
                       std::to_string(last) +
                       "\"; end the script with 172, or drop the final "
                       "line end");
    }
}
