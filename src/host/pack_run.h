// Starting the temporary editor of halvane-pack run, on each host.
#pragma once

#include <string>
#include <string_view>

// The name ending of the host's programs: ".exe" on Windows.
#ifdef _WIN32
constexpr std::string_view kProgramSuffix = ".exe";
#else
constexpr std::string_view kProgramSuffix = "";
#endif

// A fresh directory of our own for the temporary editor; empty on failure.
std::string MakeRunDirectory();
// Runs the editor with our standard streams and environment, the window
// title set to title, and gives its exit code; false when it did not
// start. Ctrl+C reaches the editor; we wait for it and clean up afterwards.
bool RunEditor(const std::string& editor, const std::string& title, int& code);
