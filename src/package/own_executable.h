// Where the package lives: the running program's own file.
#pragma once

#include <string>

// The full path of the running program's executable file (on Windows as
// C:/dir/name.exe, in UTF-8).
std::string OwnExecutablePath();
