/*
 * Reads two bounds and a prompt from a command's argument text, then questions the player until a
 * number fits or the player gives up. TakeBounds must run before BoundsPrompt, because both
 * consume fields from the front of the same args.
 */
#include "commands/ask_number.h"

#include "ui/dialog_input.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/value_types.h"

namespace {

// Scans a copy of text as a number of the type; false on a conversion error.
bool ScanTyped(int type, std::string text, int32_t& value) {
    TakeConversionError();  // a flag left by an earlier scan is not ours
    value = ParseTyped(type, text);
    return !TakeConversionError();
}

}  // namespace

bool TakeBounds(int type, std::string& args, NumberBounds& bounds) {
    // Two statements rather than one && expression, so that a bad low field still has the high
    // field taken after it and args is left at the prompt.
    const bool lowScanned = ScanTyped(type, TakeField(args), bounds.low);
    const bool highScanned = ScanTyped(type, TakeField(args), bounds.high);
    return lowScanned && highScanned;
}

std::string BoundsPrompt(std::string& args, int type, std::string_view verb,
                         const NumberBounds& bounds) {
    std::string prompt = TakeField(args);
    if (prompt.empty()) prompt = "Give in " + TypeName(type) + " to " + std::string(verb);
    return prompt + " [" + NumberText(bounds.low) + ".." + NumberText(bounds.high) + "]";
}

bool AskNumberWithin(int type, const NumberBounds& bounds, std::string_view prompt, int width,
                     const std::string* startText, int32_t& value) {
    for (;;) {
        WaitInputIdle();
        std::string answer;
        if (startText) {
            AskText(answer, width, prompt, *startText);
        } else {
            AskTextBlank(answer, width, prompt);
        }
        if (answer.empty()) {
            if (AskYesNo("Nothing read! Are you sure exit?")) return false;
            continue;
        }
        // Scanned into a local, so value changes only on success. Both bounds are themselves
        // accepted; with low above high, no answer is.
        int32_t given = 0;
        if (ScanTyped(type, answer, given) && given >= bounds.low && given <= bounds.high) {
            value = given;
            return true;
        }
        // Yes means opposite things in the two questions: here it asks again, after an empty
        // answer it gives up.
        if (!AskYesNo("Conversion error or value is out range! Repeat?")) return false;
    }
}
