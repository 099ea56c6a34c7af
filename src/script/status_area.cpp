/*
 * Keeps a scrolling text area in the main window: each new line moves the older rows up and is
 * drawn in the cleared strip at the bottom.
 */
#include "script/status_area.h"

#include <string>

#include "platform/trace.h"
#include "script/script_state.h"
#include "ui/font.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "values/number_text.h"

void DrawStatusArea() {
    FillBox(41, 171, 559, 159, 15);
    DrawRect(40, 170, 600, 330, 0);
}

void ShowStatusLine(std::string_view text) {
    HidePointer();
    MoveRows(41, 190, 599, 330, 176);
    FillBox(41, 314, 559, 15, 15);
    std::string_view line = text.substr(0, kStatusCells);
    // Each character gets its own 8-pixel cell, the first at x 48, the second at 56.
    for (size_t i = 0; i < line.size(); ++i)
        DrawText(40 + 8 * int(i + 1), 310, 0, line.substr(i, 1));
    TraceLine("status", line);
}

// Only reports; the script ends because the calling handler then returns its failure result.
void ReportScriptError(std::string_view text) {
    std::string line = "Error in line:" + NumberText(scriptState.currentLine) + "\x1a ";
    line += text;
    ShowStatusLine(line);
    ShowError("Can't continue the script! Exit to the program.");
}
