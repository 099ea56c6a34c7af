#include "commands/menu_commands.h"

#include "language/command_forms.h"
#include "lists/menu_items.h"
#include "lists/selection_list.h"
#include "lists/selection_window.h"
#include "values/text_fields.h"

int CmdMenu(uint8_t command, std::string& args) {
    const int type = CommandValueType(command);

    TakeField(args);
    std::string title = TakeField(args);
    if (title.empty()) title = kDefaultListTitle;
    ResetList(type, title);
    if (!CollectScriptItems(type, false)) return 0;

    TypedSlots chosen = {};
    if (ChooseItem(chosen)) StoreInTempValue(type, chosen);
    return 1;
}
