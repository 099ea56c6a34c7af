// The temporary editor of halvane-pack run, on each host.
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
