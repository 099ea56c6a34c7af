/*
 * Looks a command number up in a table of ranges, runs the handler found there and turns its int
 * result into one answer: true to go on with the script, false to end it. Handlers do not agree on
 * what zero means, so each row carries an effect that says how to read the result. The number is
 * passed along with the arguments, which lets one handler serve a whole range. A number without a
 * row is reported and ends the script.
 */
#include "script/dispatch.h"

#include <array>

#include "commands/compare_commands.h"
#include "commands/fill_commands.h"
#include "commands/find_commands.h"
#include "commands/read_commands.h"
#include "commands/run_program.h"
#include "commands/seek_commands.h"
#include "commands/working_file.h"
#include "commands/write_commands.h"
#include "lists/load_list_command.h"
#include "lists/menu_command.h"
#include "lists/point_counter.h"
#include "lists/record_editor.h"
#include "script/labels.h"
#include "script/script_state.h"
#include "script/skip_statement.h"
#include "script/status_area.h"
#include "ui/message_box.h"
#include "values/number_text.h"
#include "values/text_fields.h"

namespace {

int CmdInfo(std::string& args) {
    ShowInformation(args);
    return 1;
}

// The script goes on after either answer; a no only passes over the statement that follows.
int CmdQuestion(std::string& args) {
    if (!AskYesNo(args)) SkipNextStatement();
    return 1;
}

// Nothing to do when the loop reaches a label, but without a row for it the line would end the
// script as not defined.
int CmdLabel(std::string&) {
    return 1;
}

int CmdEnd(std::string&) {
    return 0;
}

int CmdScriptVersion(std::string& args) {
    ShowStatusLine("Script's version: " + TakeField(args));
    return 1;
}

// Takes out the first bracket of each kind, wherever it stands and whether or not the other is
// there: "[Chess]" is shown as "Chess".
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

// A handler that serves one number needs only the arguments.
template <auto Handler>
int Only(uint8_t, std::string& args) {
    // The cast brings the handlers' own result types to the int that DispatchCommand compares.
    return int(Handler(args));
}

using E = LoopEffect;

// Both ends of a range are included. The ranges do not overlap, and the first match wins, so a new
// row overlapping an earlier one would never get the shared numbers. The text is read only for
// OpenFailure and SelectFile, where it must not be null because the file name is joined to it.
constexpr std::array kTable = {
    DispatchRow{10, 10, Only<CmdOpenFile>, E::OpenFailure, "can't open the file "},
    DispatchRow{11, 11, Only<CmdSelectFile>, E::SelectFile, "can't open the file "},
    DispatchRow{12, 12, Only<CmdCreateFile>, E::OpenFailure, "can't created the file "},
    DispatchRow{13, 13, Only<CmdFileSize>, E::OpenFailure, "can't read from the file "},
    DispatchRow{30, 35, CmdFindValue, E::NonZeroEnds, nullptr},
    DispatchRow{40, 45, CmdTryFindValue, E::TryFind, nullptr},
    DispatchRow{46, 46, Only<CmdJump>, E::FailureEnds, nullptr},
    DispatchRow{50, 54, CmdSeek, E::FailureEnds, nullptr},
    DispatchRow{70, 75, CmdRead, E::FailureEnds, nullptr},
    DispatchRow{90, 95, CmdWriteValue, E::NonZeroEnds, nullptr},
    DispatchRow{110, 116, CmdCompareValue, E::NonZeroEnds, nullptr},
    DispatchRow{120, 120, Only<CmdJump>, E::FailureEnds, nullptr},
    DispatchRow{130, 134, CmdMenu, E::FailureEnds, nullptr},
    DispatchRow{150, 154, OutOfPlaceLine, E::GoesOn, nullptr},
    DispatchRow{155, 155, Only<CmdLoadList>, E::FailureEnds, nullptr},
    DispatchRow{170, 170, Only<CmdInfo>, E::GoesOn, nullptr},
    DispatchRow{171, 171, Only<CmdQuestion>, E::GoesOn, nullptr},
    DispatchRow{172, 172, Only<CmdEnd>, E::Ends, nullptr},
    DispatchRow{173, 173, Only<CmdLabel>, E::GoesOn, nullptr},
    DispatchRow{174, 174, Only<CmdJump>, E::FailureEnds, nullptr},
    DispatchRow{175, 176, CmdPoint, E::FailureEnds, nullptr},
    DispatchRow{177, 177, Only<CmdCall>, E::FailureEnds, nullptr},
    DispatchRow{178, 178, Only<CmdReturn>, E::FailureEnds, nullptr},
    DispatchRow{190, 190, Only<CmdEditRecords>, E::NonZeroEnds, nullptr},
    DispatchRow{200, 205, OutOfPlaceLine, E::GoesOn, nullptr},
    DispatchRow{220, 224, OutOfPlaceLine, E::GoesOn, nullptr},
    DispatchRow{240, 244, CmdFill, E::NonZeroEnds, nullptr},
    DispatchRow{253, 253, Only<CmdScriptVersion>, E::GoesOn, nullptr},
    DispatchRow{254, 254, Only<CmdRunProgram>, E::ZeroEnds, nullptr},
    DispatchRow{255, 255, Only<CmdGameName>, E::GoesOn, nullptr},
};

}  // namespace

std::span<const DispatchRow> DispatchTable() {
    return kTable;
}

// Null for a number in a gap, such as 14, which lies between the rows for 13 and 30. The row
// belongs to the static table, so the pointer stays good.
const DispatchRow* FindDispatchRow(uint8_t command) {
    for (const DispatchRow& row : kTable)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}

bool DispatchCommand(uint8_t command, std::string& args) {
    const DispatchRow* row = FindDispatchRow(command);
    if (!row) {
        ReportScriptError("Not defined function in line: " + NumberText(scriptState.currentLine));
        return false;
    }
    int result = row->handler(command, args);
    switch (row->effect) {
        case E::FailureEnds:
            return result != 0;
        case E::NonZeroEnds:
            return result == 0;
        case E::ZeroEnds:
            return result != 0;
        // Three outcomes: 0 skips the next statement and goes on, 1 ends the script, and any other
        // value goes on without skipping.
        case E::TryFind:
            if (result == 0) SkipNextStatement();
            return result != 1;
        case E::OpenFailure:
            if (result != 0) return true;
            ReportScriptError(row->failureText + scriptState.fileName);
            return false;
        // Here zero is success, the reverse of OpenFailure: 1 and 2 each report their own error,
        // and any value but zero ends the script.
        case E::SelectFile:
            if (result == 1) ReportScriptError("not selected file");
            if (result == 2) ReportScriptError(row->failureText + scriptState.fileName);
            return result == 0;
        case E::GoesOn:
            return true;
        case E::Ends:
            return false;
    }
    return false;
}
