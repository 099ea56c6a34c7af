/*
 * Fills the selection list by walking the script's own current line forward, so the script resumes
 * wherever reading stopped.
 */
#include "lists/menu_items.h"

#include <string>

#include "language/line_compiler.h"
#include "lists/selection_list.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "ui/message_box.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"

bool CollectScriptItems(int type, bool forField) {
    const SelectionList* list = CurrentSelectionList();
    // Without a list nothing is read and the current line stays put, yet this counts as success.
    if (!list) return true;
    // A reference, so each step below moves the script itself and not a local copy.
    uint16_t& line = scriptState.currentLine;
    const uint16_t lastLine = lineStore.lineCount;
    while (line < lastLine && list->count < kListItemLimit) {
        line += 1;
        std::string rest = GetLine(line);
        if (IsCommentOrError(rest)) {
            TakeField(rest);
            if (!forField) ShowStatusLine(rest);
            continue;
        }
        std::string first = TakeField(rest);
        // Type 1 takes lines numbered 150 and type 5 those numbered 154; another number ends the
        // list.
        if (ParseCommandNumber(first) != 149 + type) {
            if (!forField) line -= 1;
            return true;
        }
        std::string value = TakeField(rest);
        std::string text = TakeField(rest);
        if (!AddListItem(value, text)) {
            if (forField)
                ShowError("Conversion error in line: " + NumberText(line));
            else
                ReportScriptError("conversion error");
            return false;
        }
    }
    return true;
}
