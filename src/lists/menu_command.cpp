#include "lists/menu_command.h"

#include "lists/menu_items.h"
#include "lists/selection_list.h"
#include "lists/selection_window.h"
#include "script/script_state.h"
#include "startup/line_store.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

int CmdMenu(std::string& args) {
    // The item type is the header's own command number less 129.
    std::string header = GetLine(scriptState.currentLine);
    std::string command = TakeField(header);
    const int type = ParseCommandNumber(command) - 129;

    TakeField(args);
    std::string title = TakeField(args);
    if (title.empty()) title = kDefaultListTitle;
    ResetList(type, title);
    if (!CollectScriptItems(type, false)) return 0;

    ListValue chosen = {};
    if (ChooseItem(chosen)) StoreInTempValue(type, chosen);
    return 1;
}
