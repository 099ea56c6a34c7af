// Running one command line through a command table: the row of its number
// runs the handler and says what the result does to the interpreter loop.
// The table itself is the command layer's; the interpreter is handed it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// A handler gets the command number it runs and the compiled line without
// its first field, and returns a success flag (1 or 0) or a result code, as
// its row's effect reads it.
using CommandHandler = int (*)(uint8_t command, std::string& args);

enum class LoopEffect : uint8_t {
    FailureEnds,  // 0 ends the script, anything else goes on
    NonZeroEnds,  // 0 goes on, any other code ends
    ZeroEnds,     // 0 ends (a normal end), any other code goes on
    TryFind,      // 0 passes over the next statement, 1 ends, others go on
    OpenFailure,  // 0: the failure text and the file name are reported; ends
    SelectFile,   // 1: "not selected file"; 2: as an open failure; ends
    GoesOn,       // the result is not looked at
    Ends,         // the script ends normally
};

struct DispatchRow {
    uint8_t first, last;
    CommandHandler handler;
    LoopEffect effect;
    const char* failureText;  // for OpenFailure and SelectFile
};

using CommandTable = std::span<const DispatchRow>;

const DispatchRow* FindDispatchRow(CommandTable table, uint8_t command);
// Runs one command line; true when the script goes on. A number without a
// row is reported as a script error.
bool DispatchCommand(CommandTable table, uint8_t command, std::string& args);
