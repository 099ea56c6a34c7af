#include "commands/point_commands.h"

#include <cstdint>

#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"

namespace {

// Reads the counter argument; false (and the script error) when it is not
// a number.
bool TakePointNumber(std::string& args, const char* failure, int32_t& number) {
    TakeConversionError();  // a flag left by an earlier scan is not ours
    number = ParseLongInt(args);
    if (!TakeConversionError()) return true;
    ReportScriptError(failure);
    return false;
}

}  // namespace

int CmdInitPoint(std::string& args) {
    int32_t number = 0;
    if (!TakePointNumber(args, "can't init point", number)) return 0;
    scriptState.pointCounter = number;
    return 1;
}

int CmdIncPoint(std::string& args) {
    int32_t number = 0;
    if (!TakePointNumber(args, "can't increment point", number)) return 0;
    // Two's-complement wrap: the largest value plus one is the lowest.
    scriptState.pointCounter = static_cast<int32_t>(
        static_cast<uint32_t>(scriptState.pointCounter) + static_cast<uint32_t>(number));
    return 1;
}
