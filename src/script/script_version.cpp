#include "script/script_version.h"

#include <algorithm>
#include <string>

#include "script/line_store.h"
#include "values/number_scan.h"
#include "values/text_fields.h"

uint8_t ScriptVersion() {
    uint8_t version = 1;
    const uint32_t last = std::min<uint32_t>(lineStore.lineCount, uint32_t(StoredLineCount()));
    for (uint32_t n = 1; n <= last; ++n) {
        // Most lines are not 253 lines; only those are copied. The text is
        // looked at in the node, as LineText gives it.
        const uint8_t* text = lineStore.index[n - 1]->text;
        if (text[0] < 3 || text[1] != '2' || text[2] != '5' || text[3] != '3') continue;
        std::string line = GetLine(n);
        if (TakeField(line) != "253") continue;
        std::string field = TakeField(line);
        version = ParseByte(field);
    }
    TakeConversionError();
    return version;
}
