// The program from start to exit: banner, checks, graphics, the packaged
// script, farewell.
#pragma once

#include <string>

constexpr const char* kBanner = "Script Halvane v1.05";
constexpr const char* kFarewell = "Thank You for use my program. Tolvik";

// Runs the whole program on the package carried by exePath; returns the
// exit code (fatal stops end the process themselves).
int RunMainSequence(const std::string& exePath);
// The end of every run: pointer and graphics off, the farewell line, and
// the exit code 0. Closing the window comes here too.
[[noreturn]] void EndProgram();
