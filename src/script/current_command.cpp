/*
 * Reads the number from the stored line at each call, taking the field from a local copy.
 */
#include "script/current_command.h"

#include <string>

#include "script/line_store.h"
#include "script/script_state.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

uint8_t RunningCommandNumber() {
    std::string line = GetLine(scriptState.currentLine);
    std::string first = TakeField(line);
    return ParseCommandNumber(first);
}
