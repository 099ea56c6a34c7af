/*
 * Maps a command number to its table row, runs the row's handler and turns the result into go on
 * or stop for the interpreter loop. The meaning of a result lies in the row's effect, so the same
 * 0 can end the script after one command and let it go on after another.
 */
#include "script/dispatch.h"

#include "script/script_state.h"
#include "script/skip_statement.h"
#include "script/status_area.h"
#include "values/number_text.h"

const DispatchRow* FindDispatchRow(CommandTable table, uint8_t command) {
    // Both bounds belong to the range; where ranges overlap, the earlier row wins.
    for (const DispatchRow& row : table)
        if (command >= row.first && command <= row.last) return &row;
    return nullptr;
}

bool DispatchCommand(CommandTable table, uint8_t command, std::string& args) {
    const DispatchRow* row = FindDispatchRow(table, command);
    if (!row) {
        ReportScriptError("Not defined function in line: " + NumberText(scriptState.currentLine));
        return false;
    }
    int result = row->handler(command, args);
    switch (row->effect) {
        case LoopEffect::FailureEnds:
            return result != 0;
        case LoopEffect::NonZeroEnds:
            return result == 0;
        case LoopEffect::ZeroEnds:
            return result != 0;
        case LoopEffect::TryFind:
            // With 0 the next statement is skipped and the script goes on; 1 ends it; 2 just goes
            // on.
            if (result == 0) SkipNextStatement();
            return result != 1;
        case LoopEffect::OpenFailure:
            if (result != 0) return true;
            ReportScriptError(row->failureText + scriptState.fileName);
            return false;
        case LoopEffect::SelectFile:
            if (result == 1) ReportScriptError("not selected file");
            if (result == 2) ReportScriptError(row->failureText + scriptState.fileName);
            return result == 0;
        case LoopEffect::GoesOn:
            return true;
        case LoopEffect::Ends:
            return false;
    }
    return false;
}
