#include "commands/record_editor_commands.h"

#include "record_editor/record_editor.h"

int CmdEditRecords(std::string& args) {
    return EditRecords(args);
}
