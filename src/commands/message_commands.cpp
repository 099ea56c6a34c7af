#include "commands/message_commands.h"

#include "script/script_state.h"
#include "script/skip_statement.h"
#include "script/status_area.h"
#include "ui/message_box.h"
#include "values/number_text.h"
#include "values/text_fields.h"

int CmdInfo(std::string& args) {
    ShowInformation(args);
    return 1;
}

int CmdQuestion(std::string& args) {
    if (!AskYesNo(args)) SkipNextStatement();
    return 1;
}

int CmdScriptVersion(std::string& args) {
    ShowStatusLine("Script's version: " + TakeField(args));
    return 1;
}

int CmdGameName(std::string& args) {
    if (size_t open = args.find('['); open != std::string::npos) args.erase(open, 1);
    if (size_t close = args.find(']'); close != std::string::npos) args.erase(close, 1);
    ShowStatusLine("Game's name: " + args);
    return 1;
}

// Item, field and record-name lines belong to the command above them; met
// by the loop they are reported and passed.
int OutOfPlaceLine(uint8_t, std::string&) {
    ShowStatusLine("Error in line:" + NumberText(scriptState.currentLine) +
                   "\x1a not defined list");
    return 1;
}
