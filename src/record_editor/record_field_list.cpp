/*
 * Finds where the values of the highlighted field come from and makes them ready. LoadFieldList
 * clears the program flag and calls ReadList, which looks up the field's label in the script and
 * lets the line after it choose: a program, a list file or item lines. Lists arrive in the shared
 * selection list, and scriptState.currentLine moves along the way.
 */
#include "record_editor/record_field_list.h"

#include <string>

#include "language/command_forms.h"
#include "language/line_compiler.h"
#include "lists/list_file.h"
#include "lists/menu_items.h"
#include "lists/selection_list.h"
#include "record_editor/record_editor_state.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"

namespace {

constexpr uint8_t kLabelCommand = 173;
constexpr uint8_t kListFileCommand = 155;
constexpr uint8_t kProgramCommand = 254;

// The first script line that is a label line for label, in any letter
// case; 0 when there is none.
uint16_t FindLabelLine(const std::string& label) {
    const std::string wanted = UpperText(label);
    // Line numbers start at 1. With 65535 lines the 16-bit counter wraps to 0 after the last one,
    // and the test against 0 is what ends the loop then.
    for (uint16_t i = 1; i <= lineStore.lineCount && i != 0; ++i) {
        std::string rest = GetLine(i);
        std::string first = TakeField(rest);
        if (IsCommentOrError(first) || ParseCommandNumber(first) != kLabelCommand) continue;
        if (UpperText(TakeField(rest)) == wanted) return i;
    }
    return 0;
}

// The list behind the label line; false when the field gets no list.
bool ReadList(const std::string& label) {
    const uint16_t found = FindLabelLine(label);
    if (found == 0) {
        ShowError("Label: " + label + " not found!");
        return false;
    }
    uint16_t& line = scriptState.currentLine;
    const uint16_t lastLine = lineStore.lineCount;
    if (found >= lastLine) return false;
    line = uint16_t(found + 1);
    // Stops on the last line even if that is a comment; the command number then becomes 0 below
    // and the line is reported.
    while (IsCommentOrError(GetLine(line)) && line < lastLine)
        line += 1;

    std::string fields = GetLine(line);
    std::string first = TakeField(fields);
    const uint8_t command = IsCommentOrError(first) ? 0 : ParseCommandNumber(first);
    // Leaves before the count check at the end, since a program line puts nothing in the selection
    // list.
    if (command == kProgramCommand) {
        EditorFlags& flags = RecordEditorFlags();
        flags.runFunction = true;
        flags.runParameters = fields;
        return true;
    }
    if (command == kListFileCommand) {
        if (LoadListFile(fields) == 0) return false;
    } else if (command >= 130 && command <= 134) {
        TakeField(fields);
        std::string title = TakeField(fields);
        if (title.empty()) title = kDefaultListTitle;
        const int type = CommandValueType(command);
        ResetList(type, title);
        if (!CollectScriptItems(type, true)) return false;
    } else {
        ShowError("Can't create data in line: " + NumberText(line));
        return false;
    }
    const SelectionList* list = CurrentSelectionList();
    return list && list->count > 0;
}

}  // namespace

void LoadFieldList() {
    EditorField& field = HighlightedField();
    if (field.listLabelLength == 0) return;
    ShowPointer();
    SetPointerShape(PointerWait);
    // Cleared first because ReadList only sets it; a program noted for an earlier field would
    // otherwise still count for this one.
    RecordEditorFlags().runFunction = false;
    // A field whose list cannot be had takes typed values from now on.
    if (!ReadList(FieldListLabel(field))) field.listLabelLength = 0;
}
