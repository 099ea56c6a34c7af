#include "script/script_version.h"

#include <string>

#include "script/line_store.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

uint8_t ScriptVersion() {
    uint8_t version = 1;
    for (uint32_t n = 1; n <= lineStore.lineCount; ++n) {
        // Most lines are not 253 lines; only those are copied.
        if (!LineText(n).starts_with("253")) continue;
        std::string line = GetLine(n);
        if (TakeField(line) != "253") continue;
        std::string field = TakeField(line);
        version = ParseByte(field);
    }
    TakeConversionError();
    return version;
}
