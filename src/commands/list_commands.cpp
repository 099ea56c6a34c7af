#include "commands/list_commands.h"

#include "lists/list_file.h"
#include "lists/selection_list.h"
#include "lists/selection_window.h"

int CmdLoadList(std::string& args) {
    const int type = LoadListFile(args);
    if (type == 0) return 0;
    // An empty list ends the script without a message of its own.
    const SelectionList* list = CurrentSelectionList();
    if (!list || list->count == 0) return 0;

    TypedSlots chosen = {};
    if (ChooseItem(chosen)) StoreInTempValue(type, chosen);
    return 1;
}
