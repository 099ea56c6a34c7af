/*
 * Moves currentLine over comments and one statement, so that the run loop's own step of one lands
 * behind them.
 */
#include "script/skip_statement.h"

#include "language/line_compiler.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script/status_area.h"
#include "values/text_fields.h"

std::string PlainLineText(std::string line) {
    TakeField(line);
    if (!line.empty() && line[0] == ';') line.erase(0, 1);
    return line;
}

void SkipNextStatement() {
    uint32_t c = scriptState.currentLine;
    const uint32_t n = lineStore.lineCount;
    while (c + 1 < n) {
        std::string next = GetLine(c + 1);
        if (!IsCommentOrError(next)) break;
        ++c;
        ShowStatusLine(PlainLineText(next));
    }
    if (c < n) ++c;
    scriptState.currentLine = uint16_t(c);
}
