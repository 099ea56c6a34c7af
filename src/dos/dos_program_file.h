// The file of a program that a script starts.
#pragma once

#include <string>
#include <string_view>

// The host file of the program, resolved like any DOS path; when that file
// does not exist and its extension is .EXE, .COM or .BAT, the name without
// the extension, so that a host build of a helper program can stand in.
// False when neither exists.
bool FindProgramFile(std::string_view programPath, std::string& hostPath);
