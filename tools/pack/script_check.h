// Compiling a script as the runner will and telling its author, line by
// line, what will fail or most likely not do what was meant.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "pack/check_report.h"

// The most lines the runner keeps; it drops the lines after them.
constexpr size_t kMostStoredLines = 65535;

struct CheckResult {
    size_t lines = 0;  // as the runner stores them
    Findings findings;
    std::string compiled;  // every kept line as compiled, one a line, for --verbose
};

// Checks the script text (as packed: code page 852, CR LF) that file names.
// Lines that compile to the error form, arguments that fail every time
// they run, lines past the most the runner keeps, lines the runner cuts, jumps to labels no line
// defines, labels defined twice, menu actions that run on into the next, lists without items, list
// fields whose label leads to no list, fields and names past their record, numbers with letters
// glued to them or words before them, numbers that do not fit their type, an empty last line that
// the run reaches, and the uses of the extensions. With a scriptDirectory, the list files that 155
// lines name are looked for there and their lists checked. forWeb adds what
// an editor packed for a browser cannot do (its program starts).
CheckResult CheckScript(std::string_view text, const std::string& file,
                        const std::string& scriptDirectory = {}, bool forWeb = false);
