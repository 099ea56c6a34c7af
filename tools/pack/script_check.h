// Compiling a script as the runner will and telling its author what fails.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// One line as the runner stores it, with the source line it came from.
struct StoredLine {
    std::string text;   // without its line end
    size_t sourceLine;  // 1-based
};

// Cuts the text into lines exactly as the runner's loader does, the text
// after the last line end included.
std::vector<StoredLine> CutLikeRunner(std::string_view text);

struct CheckResult {
    size_t lines = 0;
    size_t errors = 0;
    size_t warnings = 0;
    // The warning for an empty last line that the run reaches, or empty.
    std::string endWarning;
};

// The most lines the runner keeps; it drops the lines after them.
constexpr size_t kMostStoredLines = 65535;

// Reports every line that compiles to the error form,
// lines past the most the runner keeps, jumps and calls to labels no line
// defines, list fields whose label leads to no list, an empty last line
// that the run reaches (it ends with an error), and lines the runner
// splits. With a scriptDirectory, the list files that 155 lines name are
// looked for there and their lists checked. With verbose, every compiled
// line is printed as well.
CheckResult CheckScript(std::string_view text, bool verbose, std::ostream& out,
                        const std::string& scriptDirectory = {});
