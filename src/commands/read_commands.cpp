#include "commands/read_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "commands/seek_and_read.h"
#include "dos/dos_file.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/value_types.h"
#include "workfile/working_file.h"

int CmdReadByte(std::string&) {
    return ReadTempNumber(1);
}

int CmdReadWord(std::string&) {
    return ReadTempNumber(2);
}

int CmdReadShortInt(std::string&) {
    return ReadTempNumber(3);
}

int CmdReadInteger(std::string&) {
    return ReadTempNumber(4);
}

int CmdReadLongInt(std::string&) {
    return ReadTempNumber(5);
}

int CmdReadString(std::string& args) {
    if (!RequireOpenFile()) return 0;
    std::string field = TakeField(args);
    TakeConversionError();  // a flag left by an earlier scan is not ours
    const uint8_t asked = ParseByte(field);
    if (TakeConversionError()) {
        ReportScriptError("need string's length to read");
        return 0;
    }
    const uint32_t length = std::min<uint32_t>(asked, kStringValueLength);
    std::array<char, kStringValueLength> characters = {};
    if (length > 0 && !DosRead(scriptState.workingFile, characters.data(), length)) {
        ReportScriptError("can't read string from the file");
        return 0;
    }
    scriptState.tempString.assign(characters.data(), length);
    return 1;
}
