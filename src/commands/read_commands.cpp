#include "commands/read_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "workfile/working_file.h"
#include "dos/dos_file.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/typed_value.h"
#include "values/value_types.h"

namespace {

// Reads a number of type 1 to 5 into its TempValue field. The bytes go to
// a local buffer first: a short read may have filled part of it, and the
// field must then keep its value.
int ReadNumber(int type, const char* failure) {
    if (!RequireOpenFile()) return 0;
    std::array<uint8_t, kWidestNumber> bytes = {};
    if (!DosRead(scriptState.workingFile, bytes.data(), TypeWidth(type))) {
        ReportScriptError(failure);
        return 0;
    }
    SetTempNumber(type, ReadNumberBytes(type, bytes.data()));
    return 1;
}

}  // namespace

int CmdReadByte(std::string&) {
    return ReadNumber(1, "can't read byte from the file ");
}

int CmdReadWord(std::string&) {
    return ReadNumber(2, "can't read word from the file ");
}

int CmdReadShortInt(std::string&) {
    return ReadNumber(3, "can't read short integer from the file ");
}

int CmdReadInteger(std::string&) {
    return ReadNumber(4, "can't read integer from the file ");
}

int CmdReadLongInt(std::string&) {
    return ReadNumber(5, "can't read long integer from the file ");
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

int CmdRead(uint8_t command, std::string& args) {
    constexpr std::array kCommands = {CmdReadByte,    CmdReadWord,    CmdReadShortInt,
                                      CmdReadInteger, CmdReadLongInt, CmdReadString};
    return kCommands[command - 70](args);
}
