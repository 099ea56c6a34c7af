// Runs a program headless with an event script and reads what it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string trace;   // the trace file's text
    std::string output;  // standard output
};

// Runs program in dir with HALVANE_VIDEO=headless and the events as its
// HALVANE_INPUT; extra holds more NAME=VALUE settings.
ProgramRun RunHeadless(const std::string& program, const std::string& dir, const std::string& events,
                       const std::vector<std::string>& extra = {});

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();

// The RGB pixels of a 640 x 480 PNG (empty when it cannot be read).
std::vector<uint32_t> ReadPng(const std::string& path);
