// One end-to-end case: a folder of plain files that says what to run and
// what the run must leave behind. tests/e2e/README.md describes the files.
#pragma once

#include <string>
#include <vector>

struct E2eTools {
    std::string packer;     // halvane-pack
    std::string runner;     // the bare runner the packer puts scripts behind
    std::string sourceDir;  // the repository's top, where a case's sources lie
    std::string buildDir;   // the build folder, $BUILD/ in a case's sources
};

// The places of one run, all under one fresh directory.
struct E2eSandbox {
    std::string root;    // the fresh directory
    std::string run;     // the current directory of the run
    std::string temp;    // TEMP
    std::string editor;  // the packed editor
};

struct E2eOutcome {
    bool ok = true;
    std::string report;  // what differed, readable
};

// The case folders under casesDir, by name, sorted.
std::vector<std::string> ListCases(const std::string& casesDir);

// Runs the case in caseDir and compares what it left with what it expects.
// The sandbox is removed afterwards unless the case failed.
E2eOutcome RunCase(const std::string& caseDir, const E2eTools& tools);

// Line-by-line difference of two texts: "  " for common lines, "- " for
// lines only expected, "+ " for lines only found.
std::string LineDiff(const std::string& expected, const std::string& actual);

// The text with the sandbox's paths (host form and drive-letter form)
// written as $EDITOR, $DIR, $TEMP and $ROOT.
std::string WithPlaceholders(std::string text, const E2eSandbox& box);
// The text with the placeholders replaced by the sandbox's host paths.
std::string ExpandPlaceholders(std::string text, const E2eSandbox& box);
