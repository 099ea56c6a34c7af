/*
 * Ties the ranges of script command numbers to the functions that carry them out, as one constant
 * table fixed at compile time. A row holds the first and last number it serves, the handler, the
 * effect its result has on the interpreter loop and, for the file commands, the start of a failure
 * text. Handlers that serve a single number are wrapped by Only to fit the two-argument form; the
 * others get the number itself and work out their value type from it.
 */
#include "commands/command_table.h"

#include <array>

#include "commands/compare_commands.h"
#include "commands/file_commands.h"
#include "commands/fill_commands.h"
#include "commands/find_commands.h"
#include "commands/flow_commands.h"
#include "commands/list_commands.h"
#include "commands/menu_commands.h"
#include "commands/message_commands.h"
#include "commands/point_commands.h"
#include "commands/program_commands.h"
#include "commands/read_commands.h"
#include "commands/record_editor_commands.h"
#include "commands/seek_commands.h"
#include "commands/write_commands.h"

namespace {

// A handler that serves one number needs only the arguments.
template <auto Handler>
int Only(uint8_t, std::string& args) {
    // The command number is dropped here, so CmdJump cannot tell whether 46, 120 or 174 started
    // it. The explicit cast also admits a handler whose result is a bool or a scoped enum.
    return int(Handler(args));
}

using E = LoopEffect;

// Rows stand in rising order and their ranges do not overlap, so a number matches one row at most.
// The effect must suit what the handler returns: CmdOpenFile gives 1 for success, while CmdFill
// gives 0. CmdSelectFile has three results, hence an effect of its own. Command 45 falls in the
// row 40 to 45, and CmdTryFindValue takes it as type 45 - 39 = 6, a string. The texts end in a
// space because the file name follows. A null text suits the find, compare and fill rows, whose
// handlers report their own failures.
constexpr std::array kTable = {
    DispatchRow{10, 10, Only<CmdOpenFile>, E::OpenFailure, "can't open the file "},
    DispatchRow{11, 11, Only<CmdSelectFile>, E::SelectFile, "can't open the file "},
    DispatchRow{12, 12, Only<CmdCreateFile>, E::OpenFailure, "can't created the file "},
    DispatchRow{13, 13, Only<CmdFileSize>, E::OpenFailure, "can't read from the file "},
    DispatchRow{30, 35, CmdFindValue, E::NonZeroEnds, nullptr},
    DispatchRow{40, 45, CmdTryFindValue, E::TryFind, nullptr},
    DispatchRow{46, 46, Only<CmdJump>, E::FailureEnds, nullptr},
    DispatchRow{50, 50, Only<CmdSeekBegin>, E::FailureEnds, nullptr},
    DispatchRow{51, 51, Only<CmdSeekAbsolute>, E::FailureEnds, nullptr},
    DispatchRow{52, 52, Only<CmdSeekForward>, E::FailureEnds, nullptr},
    DispatchRow{53, 53, Only<CmdSeekBackward>, E::FailureEnds, nullptr},
    DispatchRow{54, 54, Only<CmdSeekEnd>, E::FailureEnds, nullptr},
    DispatchRow{70, 70, Only<CmdReadByte>, E::FailureEnds, nullptr},
    DispatchRow{71, 71, Only<CmdReadWord>, E::FailureEnds, nullptr},
    DispatchRow{72, 72, Only<CmdReadShortInt>, E::FailureEnds, nullptr},
    DispatchRow{73, 73, Only<CmdReadInteger>, E::FailureEnds, nullptr},
    DispatchRow{74, 74, Only<CmdReadLongInt>, E::FailureEnds, nullptr},
    DispatchRow{75, 75, Only<CmdReadString>, E::FailureEnds, nullptr},
    DispatchRow{90, 95, CmdWriteValue, E::NonZeroEnds, nullptr},
    DispatchRow{96, 96, Only<CmdWriteFixedText>, E::NonZeroEnds, nullptr},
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
    DispatchRow{175, 175, Only<CmdInitPoint>, E::FailureEnds, nullptr},
    DispatchRow{176, 176, Only<CmdIncPoint>, E::FailureEnds, nullptr},
    DispatchRow{177, 177, Only<CmdCall>, E::FailureEnds, nullptr},
    DispatchRow{178, 178, Only<CmdReturn>, E::FailureEnds, nullptr},
    DispatchRow{190, 190, Only<CmdEditRecords>, E::NonZeroEnds, nullptr},
    DispatchRow{200, 206, OutOfPlaceLine, E::GoesOn, nullptr},
    DispatchRow{220, 224, OutOfPlaceLine, E::GoesOn, nullptr},
    DispatchRow{240, 244, CmdFill, E::NonZeroEnds, nullptr},
    DispatchRow{253, 253, Only<CmdScriptVersion>, E::GoesOn, nullptr},
    DispatchRow{254, 254, Only<CmdRunProgram>, E::ZeroEnds, nullptr},
    DispatchRow{255, 255, Only<CmdGameName>, E::GoesOn, nullptr},
};

}  // namespace

CommandTable ScriptCommands() {
    // The rows have static storage, so a result that merely refers to them stays valid for the
    // whole run.
    return kTable;
}
