#include "commands/read_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "commands/working_file.h"
#include "dos/dos_file.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/number_scan.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

// Reads width bytes (1, 2 or 4) as a little-endian number. The bytes go to
// a local buffer first: a short read may have filled part of it, and the
// caller's field must then keep its value.
bool ReadNumber(uint32_t width, const char* failure, uint32_t& value) {
    if (!RequireOpenFile()) return false;
    std::array<uint8_t, 4> bytes = {};
    if (!DosRead(scriptState.workingFile, bytes.data(), width)) {
        ReportScriptError(failure);
        return false;
    }
    value = 0;
    for (uint32_t i = width; i-- > 0;)
        value = value << 8 | bytes[i];
    return true;
}

}  // namespace

int CmdReadByte(std::string&) {
    uint32_t value = 0;
    if (!ReadNumber(1, "can't read byte from the file ", value)) return 0;
    scriptState.tempByte = static_cast<uint8_t>(value);
    return 1;
}

int CmdReadWord(std::string&) {
    uint32_t value = 0;
    if (!ReadNumber(2, "can't read word from the file ", value)) return 0;
    scriptState.tempWord = static_cast<uint16_t>(value);
    return 1;
}

int CmdReadShortInt(std::string&) {
    uint32_t value = 0;
    if (!ReadNumber(1, "can't read short integer from the file ", value)) return 0;
    scriptState.tempShortInt = static_cast<int8_t>(value);
    return 1;
}

int CmdReadInteger(std::string&) {
    uint32_t value = 0;
    if (!ReadNumber(2, "can't read integer from the file ", value)) return 0;
    scriptState.tempInteger = static_cast<int16_t>(value);
    return 1;
}

int CmdReadLongInt(std::string&) {
    uint32_t value = 0;
    if (!ReadNumber(4, "can't read long integer from the file ", value)) return 0;
    scriptState.tempLongInt = static_cast<int32_t>(value);
    return 1;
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
