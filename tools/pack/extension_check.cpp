// The forms beyond the classic language: each use is named, as an editor
// that has one needs this runner.
#include "language/command_forms.h"
#include "pack/script_checks.h"
#include "values/typed_value.h"

// A line yields at most one finding, as the branches exclude one another; what holds the part that
// differs, and the common ending is joined on last.
void CheckExtensions(const CompiledScript& script, Findings& findings) {
    constexpr std::string_view kElsewhere =
        ": an extension of this runner, which a runner without it stops at";
    for (size_t n = 1; n <= script.Count(); ++n) {
        const int command = script.Command(n);
        std::string what;
        // The marker is looked for in field 1 of 51 to 53 but in field 2 of 190, so one in another
        // field of these lines is not reported.
        if (command >= 51 && command <= 53 && script.Field(n, 1) == kTempArgument) {
            what = std::to_string(command) +
                   " <TEMP> seeks by the long integer part of the "
                   "temporary value";
        } else if (command == 190 && script.Field(n, 2) == kTempArgument) {
            what =
                "190 with <TEMP> takes the record count from the word part of the "
                "temporary value";
        } else if (command == 190 && script.Field(n, 2) == kTempBytesArgument) {
            what =
                "190 with <TEMP/SIZE> takes the records' size in bytes from the word part "
                "of the temporary value";
        } else if (command == 96) {
            // 96 and 206 are reported by number alone, whatever their arguments.
            what = "96 writes a text of fixed length";
        } else if (command == 206) {
            what = "206 reads a record name of a given length";
        } else {
            // Comments and error lines have command -1 and leave here too.
            continue;
        }
        script.Add(findings, "extension", n, what + std::string(kElsewhere));
    }
}
